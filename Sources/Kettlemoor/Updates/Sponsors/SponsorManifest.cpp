/*
 * Supplies the sponsor manifest the program can work from without a download: one built into the
 * code and one read back from the settings store. Both go through SponsorCheck, so both obey the
 * same format rules and limits; the stored copy must also pass its signature again on each load.
 * load chooses between the stored copy and the fallback its caller hands in, and a stored copy it
 * cannot accept leads back to that fallback.
 */
#include "Kettlemoor/Updates/Sponsors/SponsorManifest.hpp"

#include "Kettlemoor/Updates/Sponsors/SponsorCheck.hpp"
#include "Platform/Settings/SettingsStore.hpp"

namespace kettlemoor {

namespace {

// The maker's own services.
constexpr std::string_view bundledText = R"({
  "serial": 1,
  "enabled": true,
  "maxPerDay": 2,
  "minHoursBetween": 3,
  "hosts": [
    "bramblewick.app",
    "updates.bramblewick.app",
    "help.bramblewick.app",
    "blog.bramblewick.app",
    "shop.bramblewick.app",
    "community.bramblewick.app"
  ],
  "cards": [
    {
      "id": "kettlemoor-tips",
      "emoji": "💡",
      "color": "#5AAEF5",
      "url": "https://help.bramblewick.app/kettlemoor",
      "title": {"ko": "브램블윅 사용 팁", "en": "Bramblewick tips"},
      "pitch": {"ko": "캐릭터와 더 친해지는 작은 요령을 모았어요.", "en": "Small tricks for getting closer to your character."},
      "cta": {"ko": "보러 가기", "en": "Take a look"}
    },
    {
      "id": "bramblewick-blog",
      "emoji": "📝",
      "color": "#9D86EE",
      "url": "https://blog.bramblewick.app/",
      "title": {"ko": "브램블윅 블로그", "en": "Bramblewick blog"},
      "pitch": {"ko": "새 캐릭터와 시즌 소식을 가장 먼저 전해요.", "en": "News of new characters and seasons, first."},
      "cta": {"ko": "읽기", "en": "Read"}
    },
    {
      "id": "sticker-shop",
      "emoji": "🛍️",
      "color": "#FF7EA8",
      "url": "https://shop.bramblewick.app/stickers",
      "title": {"ko": "캐릭터 스티커", "en": "Character stickers"},
      "pitch": {"ko": "책상 위 친구를 노트북에도 붙여 보세요.", "en": "Put your desk friend on your laptop too."},
      "cta": {"ko": "구경하기", "en": "Browse"}
    },
    {
      "id": "season-notes",
      "emoji": "❄️",
      "color": "#5A9BD5",
      "url": "https://updates.bramblewick.app/seasons",
      "title": {"ko": "시즌 안내", "en": "Season notes"},
      "pitch": {"ko": "이번 시즌 뽑기판에 숨은 꾸미기를 미리 살펴봐요.", "en": "Peek at the decorations hidden on this season's board."},
      "cta": {"ko": "살펴보기", "en": "Peek"}
    },
    {
      "id": "friends-corner",
      "emoji": "💬",
      "color": "#3EC48F",
      "url": "https://community.bramblewick.app/",
      "title": {"ko": "친구들 모임", "en": "Friends' corner"},
      "pitch": {"ko": "다른 사람들의 캐릭터와 책상 꾸미기를 구경해요.", "en": "See other people's characters and desks."},
      "cta": {"ko": "들어가기", "en": "Join in"}
    },
    {
      "id": "bramblewick-home",
      "emoji": "🏡",
      "color": "#EDBE2B",
      "url": "https://bramblewick.app/",
      "title": {"ko": "브램블윅 홈", "en": "Bramblewick's home"},
      "pitch": {"ko": "브램블윅이 만드는 다른 작은 앱들도 만나 보세요.", "en": "Say hello to the other small apps Bramblewick makes for desks."},
      "cta": {"ko": "둘러보기", "en": "Visit"}
    }
  ]
})";

// verify takes text views, so the stored bytes are copied into a string unchanged. The temporary
// strings in load live until verify has returned.
std::string bytesOf(const platform::SettingsValue::Data& data) { return std::string(data.begin(), data.end()); }

}  // namespace

const SponsorManifest& SponsorManifest::bundled() {
    // Parsed once, on the first call, and shared by later callers; the reference stays valid until
    // the static objects are destroyed.
    static const SponsorManifest manifest = [] {
        try {
            // Parsed without a signature, but with the card rules applied: a built-in card whose
            // link is on a host missing from "hosts" would be dropped silently, since only the
            // manifest is taken and the rejected count is not looked at.
            return SponsorCheck::parse(bundledText).manifest;
        } catch (const SponsorCheck::Error&) {
            return SponsorManifest{};
        }
    }();
    return manifest;
}

SponsorManifest SponsorManifest::load(const platform::SettingsStore& store, std::string_view publicKey,
                                      const SponsorManifest& fallback) {
    const auto manifest = store.data("sponsor.manifest");
    const auto signature = store.data("sponsor.manifestSig");
    // Document and signature count only as a pair; one without the other is treated as nothing
    // stored.
    if (!manifest || !signature) return fallback;
    try {
        auto stored = SponsorCheck::verify(bytesOf(*manifest), bytesOf(*signature), publicKey).manifest;
        // An older copy loses even with a good signature, and an equal one wins: against a
        // fallback of serial 5, a stored 4 is passed over and a stored 5 is used.
        if (stored.serial < fallback.serial) return fallback;
        // The time is stored apart from the signed document. When it is missing or not a date, the
        // manifest is still used and fetchedAt stays empty.
        if (const auto value = store.value("sponsor.fetchedAt")) {
            if (const auto* date = value->get<platform::SettingsValue::Date>()) stored.fetchedAt = *date;
        }
        return stored;
    } catch (const SponsorCheck::Error&) {
        return fallback;
    }
}

}  // namespace kettlemoor
