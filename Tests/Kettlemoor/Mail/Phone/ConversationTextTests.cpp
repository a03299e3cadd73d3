/*
 * Feeds hand-built GVariants to KdeConnect::text and compares the optional Text that comes back.
 * The accepted shapes are the tuple with or without a trailing attachment list, bare or wrapped in
 * a variant. A wrong field type, a missing field, an empty address list or a null pointer gives
 * nullopt.
 */
#include <gtest/gtest.h>

#include <gio/gio.h>

#include <optional>

#include "Kettlemoor/Mail/Phone/ConversationWatch.hpp"

using namespace kettlemoor;

namespace {

// Returns a floating reference, which the @a(s) in the callers' format strings takes over. Null
// gives an empty array; the builder can end one without elements because its full type is named at
// the start.
GVariant* addresses(const char* first) {
    GVariantBuilder list;
    g_variant_builder_init(&list, G_VARIANT_TYPE("a(s)"));
    if (first) g_variant_builder_add(&list, "(s)", first);
    return g_variant_builder_end(&list);
}

TEST(ConversationText, ReadsTheMessagesKdeConnectCarries) {
    // The message carries milliseconds and Text seconds: 1'767'000'000'500 becomes
    // 1'767'000'000.5. A half is exact in a double, so plain equality works.
    const KdeConnect::Text received{7, 41, 1'767'000'000.5, "010-1234-5678", "7시에 봐요", true};
    struct Case {
        const char* name;
        GVariant* message;
        std::optional<KdeConnect::Text> text;
    };
    const Case cases[] = {
        {"with attachments, as KDE Connect 22 and later send it",
         g_variant_new("(is@a(s)xiixixa(xsss))", 1, "7시에 봐요", addresses("010-1234-5678"), gint64(1'767'000'000'500), 1,
                       0, gint64(7), 41, gint64(-1), nullptr),
         received},
        {"without attachments, as older ones do",
         g_variant_new("(is@a(s)xiixix)", 1, "7시에 봐요", addresses("010-1234-5678"), gint64(1'767'000'000'500), 1, 0,
                       gint64(7), 41, gint64(-1)),
         received},
        {"inside the signal's variant",
         g_variant_new_variant(g_variant_new("(is@a(s)xiixix)", 3, "7시에 봐요", addresses("010-1234-5678"),
                                             gint64(1'767'000'000'500), 1, 1, gint64(7), 41, gint64(-1))),
         received},
        {"one the user sent",
         g_variant_new("(is@a(s)xiixix)", 1, "응", addresses("010-1234-5678"), gint64(1'000), 2, 1, gint64(7), 42,
                       gint64(-1)),
         KdeConnect::Text{7, 42, 1, "010-1234-5678", "응", false}},
        {"a picture without text",
         g_variant_new("(is@a(s)xiixix)", 0, "", addresses("010-1234-5678"), gint64(1'000), 1, 0, gint64(7), 43,
                       gint64(-1)),
         std::nullopt},
        {"no address", g_variant_new("(is@a(s)xiixix)", 1, "누구?", addresses(nullptr), gint64(1'000), 1, 0, gint64(7), 44,
                                     gint64(-1)),
         std::nullopt},
        {"a date that is no number",
         g_variant_new("(is@a(s)siixix)", 1, "7시에 봐요", addresses("010-1234-5678"), "어제", 1, 0, gint64(7), 41,
                       gint64(-1)),
         std::nullopt},
        {"too few fields", g_variant_new("(is)", 1, "7시에 봐요"), std::nullopt},
        {"no structure at all", g_variant_new_string("7시에 봐요"), std::nullopt},
    };
    for (const Case& c : cases) {
        // The cases hold floating references. Sinking makes this loop the owner, so the unref
        // below frees the message; without it, text() would be handed a value nobody owns yet.
        g_variant_ref_sink(c.message);
        EXPECT_EQ(KdeConnect::text(c.message), c.text) << c.name;
        g_variant_unref(c.message);
    }
    EXPECT_EQ(KdeConnect::text(nullptr), std::nullopt);
}

}  // namespace
