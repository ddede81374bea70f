/*
 * Checks the message dialog: the texts of each kind, the ways it closes and how it shares the
 * pointer with the game. The fixture's scene holds the dialog, a recorder that shows whether the
 * game keeps updating, and a full-screen game button that shows whether a click got past the
 * dialog. Tests answer a dialog by pressing OK by name or by clicking its pixel. The list of shown
 * titles is static and outlasts scenes, so it is emptied before each test.
 */
#include <gtest/gtest.h>

#include "core/RunFixture.h"
#include "engine/UISystem.h"
#include "scenes/SceneKit.h"
#include "services/Dialog.h"

namespace nt::test {
namespace {

using game::Dialog;
using game::DialogBox;

class DialogTest : public RunFixture {
 protected:
  void SetUp() override {
    Dialog::ClearShownTitles();
    LoadNew("Dialogs", [this](Scene& s) {
      dialog = s.CreateObject("Dialog")->AddComponent<Dialog>();
      ticker = Recorder(s, "Game");
      // Sorting order 0 puts the game's button below the dialog, whose canvas has an order above
      // 0.
      Canvas* hud = game::kit::NewCanvas(s, "HUD", 0);
      GameObject* b = game::kit::UIFullScreen(s, &hud->gameObject(), "Restart");
      gameButton = b->AddComponent<Button>();
      gameButton->AddListener([this] { ++gamePresses; });
    });
  }
  DialogBox& box() { return dialog->box(); }
  // The count keeps growing through a test, so take a reading first and compare the difference.
  int Updates() const { return static_cast<int>(calls->Of("Game").size()); }
  // Press and release get a frame each, so the UI system can see both states of the pointer.
  void Click(const Vec2& pixel) {
    engine->input().PointerDown(pixel);
    Step();
    engine->input().PointerUp(pixel);
    Step();
  }
  Vec2 ScreenCentre() const {
    return Vec2(static_cast<float>(engine->screen().width()), static_cast<float>(engine->screen().height())) * 0.5f;
  }
  UISystem::PressResult PressOk() { return scene().GetSystem<UISystem>().PressByName("OK"); }
  // Counts answers, not closings: pressing OK logs this line, while closing by timeout does not.
  int OkLines() const {
    int n = 0;
    for (const auto& e : capture->entries()) n += e.level == LogLevel::Info && e.text == "OK";
    return n;
  }

  Dialog* dialog = nullptr;
  RecordingComponent* ticker = nullptr;
  Button* gameButton = nullptr;
  int gamePresses = 0;
};

TEST_F(DialogTest, EachDialogShowsItsTexts) {
  const struct {
    // A plain function pointer is enough because the lambdas capture nothing; the dialog is passed
    // in instead.
    void (*show)(Dialog&);
    const char* title;
    const char* message;
  } cases[] = {
      {[](Dialog& d) { d.ShowDialogGameCenterSignIn(); }, "Game Center Unavailable", "Please sign in to Game Center."},
      {[](Dialog& d) { d.ShowDialogGooglePlayGamesSignIn(); }, "Google Play Games Unavailable",
       "Please sign in to Google Play Games."},
      {[](Dialog& d) { d.ShowDialogInternetConnectionLost(); }, "Internet Connection Lost",
       "Please check it out and try again."},
      {[](Dialog& d) { d.ShowDialogInternetConnectionLost_ScoreReport(); }, "Internet Connection Lost",
       "Please check it out and score will not be registered."},
  };
  std::vector<std::string> titles;
  for (const auto& c : cases) {
    c.show(*dialog);
    titles.push_back(c.title);
    EXPECT_TRUE(box().isOpen()) << c.title;
    EXPECT_EQ(box().title(), c.title);
    EXPECT_EQ(box().message(), c.message);
    EXPECT_EQ(box().buttonLabel(), "OK");
    EXPECT_TRUE(capture->Contains(std::string("Dialog shown: ") + c.title));
    ASSERT_EQ(PressOk(), UISystem::PressResult::Pressed);
    EXPECT_FALSE(box().isOpen());
  }
  // Two of the cases share a title, so the list must keep duplicates as well as the order.
  EXPECT_EQ(Dialog::shownTitles(), titles);
  EXPECT_EQ(OkLines(), 4);
}

TEST_F(DialogTest, BoxIsReadyBeforeTheFirstDialogAndClosed) {
  // The lookup has to find inactive objects too, since the panel exists but is switched off.
  GameObject* panel = scene().FindAny(DialogBox::kPanelName);
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_GT(box().canvas()->sortingOrder, 0);
  EXPECT_EQ(box().okButton()->gameObject().name(), "OK");
  // Nothing to answer while closed.
  EXPECT_EQ(PressOk(), UISystem::PressResult::NotPressable);
  EXPECT_EQ(OkLines(), 0);
}

TEST_F(DialogTest, GameRunsOnWhileADialogIsOpen) {
  dialog->ShowDialogInternetConnectionLost();
  // Read after opening, so the 30 updates below all fall in frames with the dialog open.
  const int before = Updates();
  Step(30);
  EXPECT_EQ(Updates(), before + 30);
  EXPECT_TRUE(box().isOpen());
}

TEST_F(DialogTest, ASecondDialogReplacesTheTextsOfTheOpenOne) {
  dialog->ShowDialogGooglePlayGamesSignIn();
  dialog->ShowDialogInternetConnectionLost_ScoreReport();
  EXPECT_EQ(box().title(), "Internet Connection Lost");
  EXPECT_EQ(box().message(), "Please check it out and score will not be registered.");
  std::vector<GameObject*> panels;
  // Counts panels by name to show that the second dialog reuses the first one's panel instead of
  // adding another.
  for (const auto& o : scene().objects()) {
    if (o->name() == DialogBox::kPanelName) panels.push_back(o.get());
  }
  EXPECT_EQ(panels.size(), 1u);
  // A single press ends it: the first dialog is not queued to come back, though both titles stay
  // in the list.
  ASSERT_EQ(PressOk(), UISystem::PressResult::Pressed);
  EXPECT_FALSE(box().isOpen());
  EXPECT_EQ(OkLines(), 1);
  EXPECT_EQ(Dialog::shownTitles().size(), 2u);
}

TEST_F(DialogTest, AutoCloseDismissesAfterTenSecondsOfGameTime) {
  dialog->ShowDialogInternetConnectionLost();
  dialog->StartRoutine(dialog->AutoClose());
  engine->time().timeScale = 0;
  Step(120);  // paused: no game time passes
  EXPECT_TRUE(box().isOpen());
  engine->time().timeScale = 1;
  // At 60 frames a second, ten seconds are 600 frames. The box is still open after 599 and must be
  // closed after 601, which leaves one frame of slack.
  Step(599);
  EXPECT_TRUE(box().isOpen());
  Step(2);
  EXPECT_FALSE(box().isOpen());
  EXPECT_EQ(OkLines(), 0);  // dismissed, not answered
}

TEST_F(DialogTest, OpenDialogTakesThePointerFromTheGame) {
  dialog->ShowDialogGooglePlayGamesSignIn();
  Click(ScreenCentre());
  EXPECT_EQ(gamePresses, 0);
  EXPECT_TRUE(box().isOpen());
  ASSERT_EQ(PressOk(), UISystem::PressResult::Pressed);
  // The same pixel again, now with the dialog closed. This proves that the earlier click would
  // have reached the game button had the dialog not taken it.
  Click(ScreenCentre());
  EXPECT_EQ(gamePresses, 1);
}

TEST_F(DialogTest, ClickingOkClosesTheDialog) {
  dialog->ShowDialogInternetConnectionLost();
  Step();
  // The OK button sits below the centre of the window.
  GameObject& ok = box().okButton()->gameObject();
  const Rect r = ok.GetComponent<RectTransform>()->canvasRect();
  // The rectangle is in canvas units but the pointer works in pixels. At a scale factor of 2, a
  // centre of (100, 50) would be clicked at (200, 100).
  const Vec2 pixel = r.center() * box().canvas()->scaleFactor();
  Click(pixel);
  EXPECT_FALSE(box().isOpen());
  EXPECT_EQ(OkLines(), 1);
  // The full-screen game button lies under OK as well, and the click must not reach it.
  EXPECT_EQ(gamePresses, 0);
}

TEST_F(DialogTest, TitlesAreKeptAcrossScenesUntilCleared) {
  dialog->ShowDialogGameCenterSignIn();
  LoadNew("Next", [](Scene& s) { s.CreateObject("Dialog")->AddComponent<Dialog>(); });
  // Goes through Instance because the fixture's dialog pointer still refers to the component of
  // the replaced scene.
  Dialog::Instance()->ShowDialogInternetConnectionLost();
  EXPECT_EQ(Dialog::shownTitles(),
            (std::vector<std::string>{"Game Center Unavailable", "Internet Connection Lost"}));
  Dialog::ClearShownTitles();
  EXPECT_TRUE(Dialog::shownTitles().empty());
}

}  // namespace
}  // namespace nt::test
