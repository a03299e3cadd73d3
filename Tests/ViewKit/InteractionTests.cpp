/*
 * Drives pages as a user would, with mouse, key and wheel events, accessibility actions and
 * passing time, and checks what becomes of the model, the layout and the native editors. Tests
 * that need real Qt events, focus or editors use a HostWidget; the others talk to a ViewHost
 * directly, with a recorder in place of the screen where editors or menus matter. The page bodies
 * read local variables by reference, so those are declared before the host and a change to one
 * shows once the page is rebuilt, directly or by running the ManualQueue. test::app() comes first
 * in each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWheelEvent>

#include "Platform/ManualQueue.hpp"
#include "Platform/Published.hpp"
#include "TestApp.hpp"
#include "ViewKit/Controls/Button.hpp"
#include "ViewKit/Host/HostWidget.hpp"
#include "ViewKit/Controls/Picker.hpp"
#include "ViewKit/Controls/ScrollView.hpp"
#include "ViewKit/Controls/ScrollViewReader.hpp"
#include "ViewKit/Shape.hpp"
#include "ViewKit/Stack.hpp"
#include "ViewKit/Symbol.hpp"
#include "ViewKit/Text.hpp"
#include "ViewKit/Controls/TextField.hpp"
#include "ViewKit/Controls/Toggle.hpp"

using namespace viewkit;

namespace {

// Hands a press and a release straight to the widget, at a point in its own coordinates, so the
// widget need not be on screen. The buttons argument is the state after the event, which is why
// the release passes NoButton although the left button caused it.
void click(QWidget& widget, QPointF at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, widget.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
    }
}

// Sends one key press per UTF-16 unit, with key code 0 so that only the text counts. Precomposed
// Korean syllables take one unit each; a character such as an emoji takes two and would arrive in
// halves.
void type(QWidget& target, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(&target, &press);
    }
}

}  // namespace

TEST(Interaction, ARebuildPostedBeforeItsHostWentDoesNothing) {
    test::app();
    // The queue and the signal are declared outside the block so that they outlive the host and
    // still hold its posted rebuild.
    platform::ManualQueue queue;
    platform::Signal<> changed;
    int builds = 0;
    {
        ViewHost host([&] { ++builds; return Text("안내"); }, {}, &queue);
        host.observe(changed);
        host.setSize({100, 40});
        host.fittingSize();
        // This posts a rebuild to the queue, and the closing brace destroys the host while that
        // rebuild is still waiting.
        changed.emit();
    }
    // Read once the host is gone, so the builds it made while alive do not count.
    const int before = builds;
    queue.runPending();  // would rebuild the destroyed host
    EXPECT_EQ(builds, before);
}

TEST(Interaction, AClickRunsTheButtonUnderThePointerOnly) {
    test::app();
    std::vector<std::string> clicked;
    // The action runs long after this lambda has returned, so it holds the name by value; the list
    // may be held by reference because it lives as long as the test.
    auto button = [&](const char* name) {
        return Button(Rectangle().fill(Color::blue).frame(60, 30), [&clicked, name] { clicked.push_back(name); },
                      ButtonStyles::plain)
            .id(name);
    };
    HostWidget widget([&] { return HStack(10, {button("left"), button("right")}); }, {}, nullptr);
    widget.resize(200, 50);
    const QRectF right = widget.host().find("right")->frame;
    click(widget, right.center());
    EXPECT_EQ(clicked, std::vector<std::string>{"right"});
    click(widget, right.topLeft() - QPointF(5, 0));  // the gap between the buttons
    EXPECT_EQ(clicked.size(), 1u);

    // A press that leaves the button before release does nothing.
    QMouseEvent down(QEvent::MouseButtonPress, right.center(), right.center(), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // The far corner of the 200 by 50 widget, well clear of the button that took the press.
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(199, 49), QPointF(199, 49), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &down);
    QCoreApplication::sendEvent(&widget, &up);
    EXPECT_EQ(clicked.size(), 1u);
}

TEST(Interaction, KeysRunTheButtonsWithTheirShortcuts) {
    test::app();
    std::vector<std::string> pressed;
    HostWidget widget([&] {
        return VStack(8, {Button("뒤로", [&] { pressed.push_back("back"); }).keyboardShortcut(Key::escape),
                          Button("되돌리기", [&] { pressed.push_back("undo"); }).keyboardShortcut(Key::undo),
                          Text("본문")});
    }, {}, nullptr);
    widget.resize(200, 100);
    struct Case { Qt::Key key; Qt::KeyboardModifiers modifiers; std::vector<std::string> pressed; };
    // An empty list means that the key must run nothing: Z counts as undo with Control held, not
    // by itself.
    const Case cases[] = {
        {Qt::Key_Escape, Qt::NoModifier, {"back"}},
        {Qt::Key_Z, Qt::ControlModifier, {"undo"}},
        {Qt::Key_Z, Qt::NoModifier, {}},
    };
    for (const auto& c : cases) {
        // One widget serves all the cases, so the record of the case before has to go first.
        pressed.clear();
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        QCoreApplication::sendEvent(&widget, &event);
        EXPECT_EQ(pressed, c.pressed) << c.key;
    }
}

// A page whose way back is Escape, and over it a layer that holds Escape too: the one in front
// takes the key, whether it lies over the page as an overlay or as a later layer of a z-stack,
// and the page's button is not pressed with it.
TEST(Interaction, TheLayerInFrontTakesAKeyThatALayerBehindItAlsoHolds) {
    test::app();
    std::vector<std::string> pressed;
    // Both buttons hold Escape, so the recorded name alone tells which of them took the key.
    const auto button = [&](const char* title, const char* name) {
        return Button(title, [&pressed, name] { pressed.push_back(name); }).keyboardShortcut(Key::escape);
    };
    const auto page = [&] { return VStack(8, {button("뒤로", "back"), Text("긴 페이지")}); };
    struct Case { const char* name; std::function<View()> body; std::vector<std::string> pressed; };
    // The last two rows are the counter-examples: a background lies behind the page, and a
    // disabled button cannot take the key, so in both the page's own button answers. Each list has
    // exactly one name, so a key that pressed both buttons fails as well.
    const Case cases[] = {
        {"no layer over the page", page, {"back"}},
        {"an overlay", [&] { return page().overlay(button("닫기", "close")); }, {"close"}},
        {"a z-stack's later layer", [&] { return ZStack({page(), button("닫기", "close")}); }, {"close"}},
        {"a background behind the page", [&] { return page().background(button("닫기", "close")); }, {"back"}},
        {"a disabled layer", [&] { return page().overlay(button("닫기", "close").disabled()); }, {"back"}},
    };
    for (const auto& c : cases) {
        HostWidget widget(c.body, {}, nullptr);
        widget.resize(200, 100);
        pressed.clear();
        QKeyEvent event(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&widget, &event);
        EXPECT_EQ(pressed, c.pressed) << c.name;
    }
}

TEST(Interaction, ATextFieldKeepsItsEditorTextAndFocusAcrossRebuilds) {
    test::app();
    platform::ManualQueue queue;
    platform::Published<bool> banner(false);
    std::string name;
    HostWidget widget([&] {
        // The id names the field and its editor alike. It is what lets the same editor be found
        // again after the banner has pushed the field down.
        return VStack(8, {when(banner.get(), Text("안내")), TextField("이름", Binding<std::string>::to(name)).id("name"),
                          TextField("메모", Binding<std::string>::constant("")).frame(200, std::nullopt)});
    }, {}, &queue);
    // The host listens for the change but rebuilds through the queue, so the banner appears when
    // runPending is called, not inside set.
    widget.host().observe(banner.didChange);
    widget.resize(300, 200);
    widget.show();
    // Qt gives keyboard focus to a widget in an active window; without this the hasFocus checks
    // below could fail.
    QApplication::setActiveWindow(&widget);
    auto* editor = qobject_cast<QLineEdit*>(widget.editor("name"));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    type(*editor, "마를로");
    EXPECT_EQ(name, "마를로");
    const QRect before = editor->geometry();

    banner.set(true);  // the tree changes shape above the field
    queue.runPending();
    // The same object is required, not merely an equal text: a newly made QLineEdit would have
    // lost the focus and the cursor.
    EXPECT_EQ(widget.editor("name"), editor);
    EXPECT_EQ(editor->text(), QString::fromUtf8("마를로"));
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_GT(editor->geometry().top(), before.top());
}

// Return in the field runs the page's send button, which empties the model's text: the field shows
// that at once although it keeps the focus, and what is typed next starts afresh.
TEST(Interaction, AFieldInFocusShowsTheTextTheModelSetsItself) {
    test::app();
    platform::ManualQueue queue;
    std::string draft;
    std::vector<std::string> sent;
    HostWidget widget([&] {
        // The action empties the string that the field is bound to and does not touch the editor,
        // so the empty text has to reach the editor by way of the page. The draft is recorded
        // before it is cleared, or an empty question would be sent.
        return VStack(8, {TextField("질문", Binding<std::string>::to(draft)).id("draft"),
                          Button("보내기", [&] { sent.push_back(draft); draft.clear(); }).keyboardShortcut(Key::enter)});
    }, {}, &queue);
    widget.resize(300, 120);
    widget.show();
    QApplication::setActiveWindow(&widget);
    auto* editor = qobject_cast<QLineEdit*>(widget.editor("draft"));
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    ASSERT_TRUE(editor->hasFocus());
    // The second round shows that typing starts from nothing. If the editor had kept its old text,
    // it would now read "오늘 날씨내일은".
    for (const char* question : {"오늘 날씨", "내일은"}) {
        type(*editor, QString::fromUtf8(question));
        queue.runPending();
        EXPECT_EQ(editor->text(), QString::fromUtf8(question));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // The key goes to the editor, which has the focus, yet it is the page's button with the
        // enter shortcut that has to run.
        QCoreApplication::sendEvent(editor, &enter);
        queue.runPending();
        EXPECT_EQ(editor->text(), QString());
        EXPECT_TRUE(editor->hasFocus());
    }
    EXPECT_EQ(sent, (std::vector<std::string>{"오늘 날씨", "내일은"}));
}

TEST(Interaction, ATextEditorIsAPlainTextEditorOverItsRectangleThatWritesBack) {
    test::app();
    std::string note = "첫 줄";
    HostWidget widget([&] { return VStack(0, {TextEditor(Binding<std::string>::to(note)).frame(200, 80).id("note"), Spacer()}); },
                      {}, nullptr);
    // The widget is not shown in this test; giving it a size is enough for its editor to be made
    // and placed.
    widget.resize(300, 200);
    // The id sits on the frame around the text editor, not on the text editor itself, and still
    // leads to the native one.
    auto* editor = qobject_cast<QPlainTextEdit*>(widget.editor("note"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QString::fromUtf8("첫 줄"));
    // Contained rather than equal, since a native editor may be set in from the edges of its
    // field.
    EXPECT_TRUE(widget.host().find("note")->frame.contains(QRectF(editor->geometry())));
    // Setting the text sends the same textChanged signal as typing, so it stands in for an edit by
    // the user.
    editor->setPlainText(QString::fromUtf8("첫 줄\n둘째 줄"));
    EXPECT_EQ(note, "첫 줄\n둘째 줄");
}

TEST(Interaction, ASecureFieldEditsItsSecretButShowsOnlyADotPerCharacter) {
    test::app();
    std::string key = "sk-12";
    HostWidget widget([&] { return VStack(0, {SecureField("키", Binding<std::string>::to(key)).frame(200, std::nullopt).id("key"), Spacer()}); },
                      {}, nullptr);
    widget.resize(300, 100);
    auto* editor = qobject_cast<QLineEdit*>(widget.editor("key"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    // The editor holds the real text; just its display is masked, so that editing works on the
    // secret itself.
    EXPECT_EQ(editor->text(), QString::fromUtf8("sk-12"));
    type(*editor, "3");
    EXPECT_EQ(key, "sk-123");
    std::vector<std::string> values;
    // Accessibility clients read these values too, so they must get the dots and not the secret:
    // six characters, six dots. The list has a single entry, so the secret cannot turn up in a
    // second one.
    for (const auto& item : widget.host().accessibleItems()) values.push_back(item.info.value);
    EXPECT_EQ(values, std::vector<std::string>{"\u2022\u2022\u2022\u2022\u2022\u2022"});
}

TEST(Interaction, AToggleFlipsItsBindingAndTheWheelScrolls) {
    test::app();
    bool on = false;
    HostWidget widget([&] {
        return VStack(0, {Toggle("소리", Binding<bool>::to(on)).labelsHidden().id("switch"),
                          ScrollView(Button(Rectangle().fill(Color::red).frame(100, 500), [] {}, ButtonStyles::plain).id("content")).id("scroll").frame(100, 100)});
    }, {}, nullptr);
    widget.resize(200, 200);
    click(widget, widget.host().find("switch")->frame.center());
    EXPECT_TRUE(on);

    const QPointF inside = widget.host().find("scroll")->frame.center();
    // A negative distance scrolls towards the end of the content. The result tells whether
    // something under the point took the wheel.
    EXPECT_TRUE(widget.host().wheel(inside, {0, -120}));
    // The distance from the content's top up to which the view has moved: 0 at the start, and
    // growing as the content moves up.
    auto offset = [&] { return widget.host().find("scroll")->frame.top() - widget.host().find("content")->frame.top(); };
    EXPECT_EQ(offset(), 120);
    // Content of 500 points in a view of 100 can move by at most 400, so 120 + 1000 ends at 400.
    EXPECT_TRUE(widget.host().wheel(inside, {0, -1000}));  // clamped at the end
    EXPECT_EQ(offset(), 400);
    widget.host().rebuild();  // the offset is control state
    EXPECT_EQ(offset(), 400);
    // Above the scroll view, beside the switch, where the scrolled-up content would be unclipped.
    EXPECT_EQ(widget.host().hitTest(widget.host().find("scroll")->frame.topLeft() + QPointF(5, -5)), nullptr)
        << "content scrolled out of view takes no clicks";
}

// Native editors sit over the page rather than in it: they must move with the scroll view's
// content and show only where the scroll view shows their field.
TEST(Interaction, FieldEditorsFollowTheirRowsAsThePageScrollsAndHideWhereItClips) {
    test::app();
    const std::vector<int> rows{0, 1, 2, 3, 4, 5};
    HostWidget widget([&] {
        // The block on top leaves 50 points above the scroll view, space that an editor would
        // wrongly cover if it were not clipped.
        return VStack(0, {Rectangle().frame(300, 50),
                          ScrollView(VStack(10, ForEach(rows, [](int i) {
                              const std::string n = std::to_string(i);
                              return HStack(8, {Rectangle().frame(60, 30),
                                                TextField("이름", Binding<std::string>::constant("")).frame(150, std::nullopt).id("field" + n)})
                                  .id("row" + n);
                          }))).id("scroll").frame(300, 100),
                          Spacer()});
    }, {}, nullptr);
    widget.resize(300, 200);
    // isVisible is true just for a widget whose parents are shown, so the page has to be on screen
    // before the checks below mean anything.
    widget.show();
    ViewHost& host = widget.host();
    const QPointF inside = host.find("scroll")->frame.center();
    // A notch is 40 points; 45 is a touchpad's pixels.
    struct Step { QPoint pixels, angle; };
    // Counted over all the steps, so that the test cannot pass without having met both a fully
    // hidden and a partly cut editor.
    int hidden = 0, cut = 0;
    // Six rows of 30 points with five gaps of 10 make 230, so the view of 100 scrolls by at most
    // 130. The offset goes to 45, then one notch further to 85, then ten notches on, where it
    // stops at 130, and then two notches back to 50.
    for (const Step& step : {Step{{0, -45}, {}}, Step{{}, {0, -120}}, Step{{}, {0, -1200}}, Step{{}, {0, 240}}}) {
        QWheelEvent wheel(inside, widget.mapToGlobal(inside), step.pixels, step.angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(&widget, &wheel);
        const QRectF view = host.find("scroll")->frame;
        const double offset = view.top() - host.find("row0")->frame.top();
        for (int i : rows) {
            const std::string n = std::to_string(i);
            SCOPED_TRACE("offset " + std::to_string(offset) + ", row " + n);
            const QRectF field = host.find("field" + n)->frame;
            // Guards the test's own setup: a field that left its row would make the comparison
            // with the row's position worthless.
            ASSERT_TRUE(host.find("row" + n)->frame.contains(field));
            QWidget* editor = widget.editor("field" + n);
            ASSERT_NE(editor, nullptr);
            // The editor is set in by 5 points at the sides and by 2 at the top and bottom, then
            // widened to whole pixels.
            EXPECT_EQ(editor->geometry(), field.adjusted(5, 2, -5, -2).toAlignedRect());
            // The part of the editor that lies inside the scroll view, in the page's coordinates.
            const QRect shown = editor->geometry() & view.toAlignedRect();
            EXPECT_EQ(editor->isVisible(), !shown.isEmpty());
            if (shown.isEmpty() || shown == editor->geometry()) {
                // An empty mask means that none is set. A fully shown editor needs none, and one
                // scrolled out of view is hidden as a widget instead of being masked to nothing.
                EXPECT_TRUE(editor->mask().isEmpty());
            } else {
                // A widget's mask is given in its own coordinates, so the visible part is shifted
                // back by the editor's position.
                EXPECT_EQ(editor->mask(), QRegion(shown.translated(-editor->pos())));
            }
            hidden += shown.isEmpty();
            cut += !shown.isEmpty() && shown != editor->geometry();
        }
    }
    EXPECT_GT(hidden, 0);
    EXPECT_GT(cut, 0) << "some step leaves a field half under the scroll view's edge";
    EXPECT_EQ(host.find("scroll")->frame.top() - host.find("row0")->frame.top(), 50) << "the steps ended mid-page";
}

namespace {

// Keeps the editors the page placed last.
struct EditorRecorder final : ScreenServices {
    void placeEditors(const std::vector<EditorSpec>& placed) override { editors = placed; }
    void showMenu(const std::vector<MenuItem>&, const QRectF&) override {}
    std::vector<EditorSpec> editors;
};

}  // namespace

// Native editors are drawn over the whole page: a layer painted over a field must hide the part of
// its editor it covers when nothing of the field shows through it, and only then.
TEST(Interaction, AnOpaqueLayerPaintedOverAFieldHidesTheEditorUnderIt) {
    test::app();
    struct Case {
        const char* name;
        std::function<View()> cover;  // laid over the page's top left corner
        std::function<QRectF(QRectF)> shown;  // of the field's editor
    };
    const auto none = [](QRectF) { return QRectF(); };
    const auto all = [](QRectF f) { return f; };
    // Each case states which part of the editor's frame must stay visible. The bar and the block
    // cut one side and leave the opposite edge where it was. The rounded sheet must hide the field
    // although its corners are open. The outline and the badge use opaque colors but do not fill
    // their rectangles, so they hide nothing. In the half-faded case the opacity is set on a
    // container around the rectangle, so the fading of an enclosing view has to count too.
    const std::vector<Case> cases{
        {"a sheet over the page", [] { return Rectangle().fill(Color::windowBackground).frame(300, 200); }, none},
        {"a rounded sheet", [] { return RoundedRectangle(12).fill(Color::windowBackground).frame(300, 200); }, none},
        {"a sheet's background", [] { return Spacer().frame(300, 200).background(Color::controlBackground); }, none},
        {"a bar over the field's top", [] { return Rectangle().fill(Color::windowBackground).frame(300, 12); },
         [](QRectF f) { f.setTop(12); return f; }},
        {"a block over its left end", [] { return Rectangle().fill(Color::windowBackground).frame(100, 200); },
         [](QRectF f) { f.setLeft(100); return f; }},
        {"a see-through layer", [] { return Rectangle().fill(Color::windowBackground.opacity(0.5)).frame(300, 200); }, all},
        {"a sheet faded out", [] { return Rectangle().fill(Color::windowBackground).frame(300, 200).opacity(0); }, all},
        {"a sheet half faded", [] { return VStack(0, {Rectangle().fill(Color::windowBackground)}).frame(300, 200).opacity(0.6); },
         all},
        {"an outline", [] { return Rectangle().stroke(Color::primary, 2).frame(300, 200); }, all},
        {"a round badge", [] { return Circle().fill(Color::accent).frame(60, 60); }, all},
        {"nothing painted", [] { return Spacer().frame(300, 200); }, all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewHost host([&] {
            return ZStack(Alignment::topLeading,
                          {VStack(0, {TextField("이름", Binding<std::string>::constant("")).frame(200, 30).id("field"),
                                      Spacer()})
                               .frame(300, 200),
                           c.cover()});
        });
        EditorRecorder screen;
        host.setScreenServices(&screen);
        host.setSize({300, 200});
        // Done once the recorder and the size are both set, so that the recorded editors belong to
        // the final layout.
        host.rebuild();
        ASSERT_EQ(screen.editors.size(), 1u);
        const QRectF field = screen.editors[0].frame;
        ASSERT_TRUE(host.find("field")->frame.contains(field));
        // The bar is 12 points high and the block 100 wide. If the field did not begin above the
        // one and left of the other's right edge, those two cases would cut nothing and prove
        // nothing.
        ASSERT_LT(field.top(), 12);
        ASSERT_LT(field.left(), 100);
        EXPECT_EQ(screen.editors[0].visible, c.shown(field));
    }
    // Behind the field, or under a field of its own, the layer hides nothing of it.
    ViewHost host([&] {
        // Both layers here are opaque and overlap a field, but the first is a background, painted
        // before its field, and the second comes before its field in the z-stack. The order of
        // painting decides, not the overlap.
        return VStack(0, {TextField("이름", Binding<std::string>::constant("")).frame(200, 30).id("name")
                              .background(Color::controlBackground),
                          ZStack({Rectangle().fill(Color::windowBackground),
                                  TextField("별명", Binding<std::string>::constant("")).frame(200, 30).id("nick")})
                              .frame(300, 100)});
    });
    EditorRecorder screen;
    host.setScreenServices(&screen);
    host.setSize({300, 200});
    host.rebuild();
    ASSERT_EQ(screen.editors.size(), 2u);
    // A visible part equal to the frame means that nothing was cut away.
    for (const EditorSpec& editor : screen.editors) EXPECT_EQ(editor.visible, editor.frame) << editor.identity;
}

// The creator's trim editor comes up as an opaque sheet over a page with a name field.
TEST(Interaction, AFieldsEditorHidesWhileASheetCoversItsPageAndShowsAgainAfter) {
    test::app();
    bool sheet = false;
    HostWidget widget([&] {
        // With the sheet up, this same page moves into a z-stack and is disabled, so the field
        // changes its place in the tree while its editor has to stay the same object.
        View page = VStack(8, {TextField("이름", Binding<std::string>::constant("")).frame(200, 30).id("name"), Spacer()});
        if (!sheet) return page;
        // The frame without a limit lets the short text grow over the whole page, and the
        // background then fills all of it. Without that frame the sheet would cover little more
        // than its title.
        return ZStack({page.disabled(), Text("다듬기").frame(FrameLimits().maxWidth(infinity).maxHeight(infinity))
                                            .background(Color::windowBackground)});
    }, {}, nullptr);
    widget.resize(300, 200);
    widget.show();
    widget.host().rebuild();
    QWidget* editor = widget.editor("name");
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    sheet = true;
    widget.host().rebuild();
    // Covering the field hides its editor but must not destroy it, or the text, cursor and focus
    // it holds would be gone when the sheet closes.
    ASSERT_EQ(widget.editor("name"), editor);
    EXPECT_FALSE(editor->isVisible()) << "the editor shows through the sheet";
    sheet = false;
    widget.host().rebuild();
    ASSERT_EQ(widget.editor("name"), editor);
    EXPECT_TRUE(editor->isVisible());
    // No mask may be left over from the time the field was covered.
    EXPECT_TRUE(editor->mask().isEmpty());
}

namespace {

// Keeps the last pop-up menu the page asked for instead of showing it.
struct MenuRecorder final : ScreenServices {
    void placeEditors(const std::vector<EditorSpec>&) override {}
    // The items are copied, so a test can still run their actions after this call has returned.
    void showMenu(const std::vector<MenuItem>& shown, const QRectF& under) override {
        items = shown;
        below = under;
    }
    std::vector<MenuItem> items;
    // The rectangle the menu was asked to open under. For a picker it is the picker's frame; for a
    // right click its top left corner is the pointer.
    QRectF below;
};

}  // namespace

TEST(Interaction, AMenuPickerPopsUpItsOptionsBelowItselfAndChoosesOne) {
    test::app();
    std::string size = "medium";
    ViewHost host([&] {
        return VStack(0, {Picker<std::string>("크기", Binding<std::string>::to(size),
                                               {{"작게", "small"}, {"보통", "medium"}, {"크게", "large"}})
                              .id("size"),
                          Spacer()});
    });
    MenuRecorder menu;
    host.setScreenServices(&menu);
    host.setSize({300, 200});
    const QRectF picker = host.find("size")->frame;
    host.pointerDown(picker.center());
    host.pointerUp(picker.center());
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(menu.below, picker);
    // The items hold actions, which cannot be compared, so just the title and the check mark are
    // taken. The check must be on the option whose value the string has now, "medium".
    std::vector<std::pair<std::string, bool>> shown;
    for (const MenuItem& item : menu.items) shown.emplace_back(item.title, item.checked);
    EXPECT_EQ(shown, (std::vector<std::pair<std::string, bool>>{{"작게", false}, {"보통", true}, {"크게", false}}));
    // Runs what choosing the third entry would run, and the binding carries its value, not its
    // title, to the string.
    menu.items[2].action();
    EXPECT_EQ(size, "large");
}

TEST(Interaction, SegmentsOfTwoSegmentedPickersAnswerTheirOwnPicker) {
    test::app();
    int style = 0, thickness = 0;
    ViewHost host([&] {
        // The value comes in by reference, so each binding points at a variable of the test
        // itself. A copy taken here would be gone by the time a segment is clicked.
        const auto segmented = [](std::string label, int& value, std::vector<std::pair<std::string, int>> options) {
            return Picker<int>(std::move(label), Binding<int>::to(value), std::move(options), PickerStyle::segmented);
        };
        return VStack(8, {segmented("스타일", style, {{"실사", 0}, {"도트", 1}}),
                          segmented("외곽선", thickness, {{"없음", 0}, {"얇게", 1}, {"진하게", 2}}), Spacer()});
    });
    host.setSize({300, 200});
    // The picker and each of its segments read as the picker's name; the segments are the
    // narrower ones, and the outline's second segment is "얇게".
    std::vector<QRectF> outline;
    for (const auto& item : host.accessibleItems()) {
        if (item.info.label == "외곽선") outline.push_back(item.frame);
    }
    std::sort(outline.begin(), outline.end(), [](const QRectF& a, const QRectF& b) { return a.width() < b.width(); });
    // Three segments and the picker around them.
    ASSERT_EQ(outline.size(), 4u);
    // Sorted by width, the last one is the whole picker. Without it, sorting by the left edge puts
    // the segments in the order of their options, so index 1 is the option with the value 1.
    outline.pop_back();
    std::sort(outline.begin(), outline.end(), [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
    host.pointerDown(outline[1].center());
    host.pointerUp(outline[1].center());
    EXPECT_EQ(thickness, 1);
    EXPECT_EQ(style, 0) << "the first picker's segment of the same place stays as it was";
}

TEST(Interaction, ARightClickOpensTheMenuOfTheInnermostViewThatHasOne) {
    test::app();
    std::vector<std::string> chosen;
    bool locked = false;
    // The title is held by value because the action outlives this call; the list it writes to
    // belongs to the test.
    const auto item = [&](std::string title) { return MenuItem{title, false, [&chosen, title] { chosen.push_back(title); }}; };
    ViewHost host([&] {
        return VStack(0, {HStack(0, {Rectangle().frame(100, 40).contextMenu({item("지우기")}).id("inner"),
                                     Rectangle().frame(100, 40).id("plain")})
                              .contextMenu({item("바깥"), item("둘째")}),
                          Rectangle().frame(100, 40).contextMenu({item("잠김")}).disabled(locked).id("locked"),
                          Spacer()});
    });
    MenuRecorder menu;
    host.setSize({300, 300});
    const QPointF inner = host.find("inner")->frame.center();
    // The result tells whether a menu was opened. This has to be asked before the recorder is set,
    // as afterwards the same click succeeds.
    EXPECT_FALSE(host.secondaryClick(inner)) << "no screen to show a menu on";
    host.setScreenServices(&menu);

    const auto titles = [&] {
        std::vector<std::string> all;
        for (const auto& shown : menu.items) all.push_back(shown.title);
        return all;
    };
    // Both the rectangle and the row around it have a menu. The inner one must replace the outer
    // one, not add to it, so one title is expected.
    ASSERT_TRUE(host.secondaryClick(inner));
    EXPECT_EQ(titles(), std::vector<std::string>{"지우기"});
    EXPECT_EQ(menu.below.topLeft(), inner) << "opens at the pointer";
    // This rectangle has no menu of its own, so the search goes on to the row that holds it.
    ASSERT_TRUE(host.secondaryClick(host.find("plain")->frame.center()));
    EXPECT_EQ(titles(), (std::vector<std::string>{"바깥", "둘째"})) << "the enclosing view's menu";
    menu.items[1].action();
    EXPECT_EQ(chosen, std::vector<std::string>{"둘째"});

    locked = true;
    // The body reads the variable when it is built, so the view becomes disabled with this rebuild
    // and not with the assignment.
    host.rebuild();
    EXPECT_FALSE(host.secondaryClick(host.find("locked")->frame.center())) << "a disabled view offers nothing";
    EXPECT_FALSE(host.secondaryClick({290, 290})) << "empty space";
}

TEST(Interaction, AccessibilityTreeNamesTheControlsAndPressesButtons) {
    test::app();
    int backs = 0;
    bool sound = false;
    HostWidget widget([&] {
        // The toggle's label is not drawn but still serves as its name. The plain
        // accessibilityElement joins the texts of its row, separated by a comma, and leaves out
        // the hidden symbol. With false the content is dropped in favor of the given label, so the
        // "0.5" in the chart is not read.
        return VStack(8, {Button(HStack(4, {Symbol("chevron.left"), Text("뒤로")}), [&] { ++backs; }),
                          Toggle("소리", Binding<bool>::to(sound)).labelsHidden(),
                          HStack(12, {Symbol("cpu").accessibilityHidden(), Text("CPU: 12.5%"), Text("대기: 80.0%")})
                              .accessibilityElement(),
                          Text("안내 문구"),
                          HStack(0, {Rectangle().frame(40, 10), Text("0.5")})
                              .accessibilityElement(false)
                              .accessibilityLabel("최근 1분 기록")
                              .help("Macintosh HD")
                              .id("chart"),
                          Button(Symbol("xmark"), [] {})});
    }, {}, nullptr);
    widget.resize(300, 200);
    // Qt owns this interface and its children, so the test must not delete them.
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(root, nullptr);
    // One child for each of the six entries of the stack; the texts and symbols inside a button or
    // a joined row do not count on their own.
    ASSERT_EQ(root->childCount(), 6);
    struct Case { int index; const char* name; QAccessible::Role role; };
    // A symbol beside a text is not read; a symbol alone is read by its name.
    const Case cases[] = {{0, "뒤로", QAccessible::Button},
                          {1, "소리", QAccessible::Button},
                          {2, "CPU: 12.5%, 대기: 80.0%", QAccessible::StaticText},
                          {3, "안내 문구", QAccessible::StaticText},
                          {4, "최근 1분 기록", QAccessible::StaticText},
                          {5, "xmark", QAccessible::Button}};
    for (const auto& c : cases) {
        QAccessibleInterface* item = root->child(c.index);
        ASSERT_NE(item, nullptr) << c.index;
        EXPECT_EQ(item->text(QAccessible::Name), QString::fromUtf8(c.name)) << c.index;
        EXPECT_EQ(item->role(), c.role) << c.index;
    }
    // The toggle's state is read as a number, and it is off.
    EXPECT_EQ(root->child(1)->text(QAccessible::Value), "0");
    // No pointer takes part in this press, yet it has to run the same action as a click.
    root->child(0)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(widget.host().helpAt(widget.host().find("chart")->frame.center()), "Macintosh HD");
}

TEST(Interaction, AnimationsMoveFromTheOldLayoutAndJumpWithReducedMotion) {
    test::app();
    for (bool reduced : {false, true}) {
        // The queue is also the clock: animation time passes by calling advance, so the test does
        // not wait and does not depend on the machine's speed.
        platform::ManualQueue queue;
        bool moved = false;
        Environment environment;
        environment.reduceMotion = reduced;
        ViewHost host([&] {
            // Widening the first rectangle from 0 to 100 pushes the box 100 points to the right.
            return HStack(0, {Rectangle().frame(moved ? 100 : 0, 10), Rectangle().frame(10, 10).id("box")}).frame(200, 10, Alignment::leading);
        }, environment, &queue);
        host.setSize({200, 10});
        // The old state has to be laid out first, as an animation starts from a layout that
        // exists.
        host.rebuild();
        // Where the box is drawn relative to its laid-out place: the shifts of its ancestors add up.
        auto drawnShift = [&](const Element* e) {
            double x = 0;
            for (; e; e = e->parent()) x += host.animatedShift(*e).x();
            return x;
        };
        const Element* box = host.find("box");
        const double from = box->frame.left();
        host.withAnimation(Animation::linear(1.0), [&] { moved = true; });
        // Looked up again, because the change rebuilds the page and the old pointer may no longer
        // belong to it.
        box = host.find("box");
        const double to = box->frame.left();
        ASSERT_EQ(to - from, 100) << "reduced " << reduced;
        // The layout is at its end at once, 100 points further right. A shift of -100 draws the
        // box where it was before, and the animation lets that shift shrink to 0. With reduced
        // motion there is no shift at all, so the box jumps.
        EXPECT_EQ(drawnShift(box), reduced ? 0 : -100) << "reduced " << reduced;
        queue.advance(std::chrono::milliseconds(500));
        // Half of the one second has passed and the curve is linear, so half of the shift is left.
        // The tolerance of 1 allows for the moment of the last step.
        EXPECT_NEAR(drawnShift(box), reduced ? 0 : -50, 1) << "reduced " << reduced;
        // 500 + 600 milliseconds is past the end of the animation, so the shift must be exactly 0
        // and the host must have stopped animating.
        queue.advance(std::chrono::milliseconds(600));
        EXPECT_EQ(drawnShift(box), 0) << "reduced " << reduced;
        EXPECT_FALSE(host.animating());
    }
}

TEST(Interaction, OnAppearRunsOnceAndScrollsAViewToTheTop) {
    test::app();
    int appeared = 0;
    bool shown = true;
    ViewHost host([&] {
        return ScrollViewReader([&](ScrollProxy proxy) {
            return when(shown, ScrollView(VStack(0, ForEach(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, [](int i) {
                                                     return Rectangle().frame(50, 50).id("row" + std::to_string(i));
                                                 })))
                                   .id("scroll")
                                   .frame(50, 100)
                                   .onAppear([&, proxy] {
                                       ++appeared;
                                       // The action keeps its own copy of the proxy, since the
                                       // parameter it came from ends with the reader's lambda.
                                       proxy.scrollTo("row6");
                                   }));
        });
    });
    host.setSize({50, 100});
    host.rebuild();
    EXPECT_EQ(appeared, 1);
    // Row 6 begins at 6 * 50 = 300, and 500 points of rows in a view of 100 can scroll by 400, so
    // it can reach the very top. Row 8, at 400, is the last one that could; row 9 would stop short
    // of it.
    EXPECT_EQ(host.find("row6")->frame.top(), host.find("scroll")->frame.top());
    host.rebuild();
    EXPECT_EQ(appeared, 1) << "a rebuild is not a new appearance";
    // The view has to be gone for one rebuild before its return counts as a new appearance.
    shown = false;
    host.rebuild();
    shown = true;
    host.rebuild();
    EXPECT_EQ(appeared, 2);
    EXPECT_EQ(host.find("row6")->frame.top(), host.find("scroll")->frame.top()) << "scrolled again on coming back";
    ScrollProxy(&host).scrollTo("no-such-row");  // changes nothing
    EXPECT_EQ(host.find("row6")->frame.top(), host.find("scroll")->frame.top());
}
