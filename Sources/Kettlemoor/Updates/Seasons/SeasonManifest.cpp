/*
 * Chooses the season in force from two sources: the text built into the program and the signed
 * copy in the settings store. bundled parses the first once, without a signature, and serves as
 * the usual fallback for load. load verifies the stored copy anew on every call and takes it only
 * when its serial is not behind the fallback's.
 */
#include "Kettlemoor/Updates/Seasons/SeasonManifest.hpp"

#include "Kettlemoor/Updates/Seasons/SeasonCheck.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

namespace {

// Goes through the same format rules as a downloaded document. Its 12 items on 16 cells leave 4
// cells that pay 8 coins each.
constexpr std::string_view bundledText = R"({
  "serial": 1,
  "season": {
    "id": "first-snow-2026",
    "title": {"ko": "첫눈 시즌", "en": "First Snow"},
    "starts": "2026-11-01",
    "ends": "2027-01-31",
    "cells": 16,
    "items": ["s-earmuffs", "s-snowcap", "s-antlers", "s-starglasses", "s-checkscarf", "s-bell",
              "s-shirt-snow", "s-shirt-pine", "s-shirt-berry", "bubble-snow", "bubble-pine", "bubble-berry"],
    "coins": 8,
    "refund": 15,
    "freePerDay": 2,
    "ticketPrice": 40,
    "buyPerDay": 3,
    "sponsorTickets": 1
  }
})";

// A stand-by that keeps the struct's ranges, with 4 cells and one item. Its only day is long past,
// so nothing is dealt or sold, and serial 0 lets any verified stored document replace it.
SeasonManifest endedSeason() {
    return SeasonManifest{
        .serial = 0,
        .id = "none",
        .title = {"시즌", "Season"},
        .starts = "2000-01-01",
        .ends = "2000-01-01",
        .cells = 4,
        .items = {"bubble-snow"},
        .coins = 0,
        .refund = 0,
        .freePerDay = 0,
        .ticketPrice = 1,
        .buyPerDay = 0,
        .sponsorTickets = 0,
    };
}

std::string bytesOf(const platform::SettingsValue::Data& data) { return std::string(data.begin(), data.end()); }

}  // namespace

const SeasonManifest& SeasonManifest::bundled() {
    static const SeasonManifest season = [] {
        try {
            return SeasonCheck::parse(bundledText);
        } catch (const SeasonCheck::Error&) {
            return endedSeason();
        }
    }();
    return season;
}

SeasonManifest SeasonManifest::load(const platform::SettingsStore& store, const SeasonManifest& fallback,
                                    std::string_view publicKey) {
    const auto manifest = store.data("season.manifest");
    const auto signature = store.data("season.manifestSig");
    if (!manifest || !signature) return fallback;
    try {
        auto stored = SeasonCheck::verify(bytesOf(*manifest), bytesOf(*signature), publicKey, 0);
        // A tie goes to the stored copy: with a fallback of serial 1, a stored 1 wins. Once the
        // program ships with serial 2, that same copy loses.
        return stored.serial >= fallback.serial ? stored : fallback;
    } catch (const SeasonCheck::Error&) {
        return fallback;
    }
}

SeasonManifest SeasonManifest::load(const platform::SettingsStore& store, const SeasonManifest& fallback) {
    return load(store, fallback, UpdateCheck::publicKey);
}

}  // namespace kettlemoor
