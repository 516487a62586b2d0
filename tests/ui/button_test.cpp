/*
 * Checks how a picture button chooses its look and when the pointer lights it up. The first test
 * covers the bare choice from three flags; the second drives a real button through pointer entries
 * and exits, a change of pictures and disabling, each step starting from the state the last one
 * left.
 */
#include <gtest/gtest.h>

#include <wx/frame.h>

#include "ui/skin_window.h"
#include "wx_session.h"

namespace tallowin {
namespace {

TEST(ButtonLookTest, PressedBeatsHoverBeatsDisabled) {
  struct Case {
    bool pressed, hover, enabled;
    ButtonLook look;
  };
  // The third row is the least obvious: a disabled button with the pointer over it still gets the
  // hover look.
  const Case cases[] = {
      {true, true, true, ButtonLook::kPressed},  {false, true, true, ButtonLook::kHover},
      {false, true, false, ButtonLook::kHover},  {false, false, false, ButtonLook::kDisabled},
      {false, false, true, ButtonLook::kNormal},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseLook(c.pressed, c.hover, c.enabled), c.look);
}

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_WX();
    frame = new wxFrame(nullptr, wxID_ANY, "buttons");
    button = new PictureButton(frame, IdAutoPlay, wxPoint(0, 0), wxSize(96, 28));
    button->SetBitmaps(kAutoPlayIdleLooks);
  }
  void TearDown() override {
    if (frame != nullptr) frame->Destroy();
  }
  wxFrame* frame = nullptr;
  // A child of the frame, so destroying the frame destroys it too.
  PictureButton* button = nullptr;
};

TEST_F(ButtonTest, HoverRules) {
  // A drag that began elsewhere does not light the button up.
  button->PointerEntered(/*leftButtonDown=*/true, /*applicationActive=*/true);
  EXPECT_FALSE(button->IsHovered());
  button->PointerLeft();
  // Nor does the mouse over an inactive application.
  button->PointerEntered(false, false);
  EXPECT_FALSE(button->IsHovered());
  button->PointerLeft();
  button->PointerEntered(false, true);
  EXPECT_TRUE(button->IsHovered());
  EXPECT_EQ(button->CurrentLook(), ButtonLook::kHover);
  // New pictures while hovered: the hover ends; the next entry lights it again.
  button->SetBitmaps(kAutoPlayStopLooks);
  EXPECT_FALSE(button->IsHovered());
  EXPECT_EQ(button->CurrentLook(), ButtonLook::kNormal);
  button->PointerEntered(false, true);
  EXPECT_TRUE(button->IsHovered());
  button->PointerLeft();
  EXPECT_FALSE(button->IsHovered());
  // The pointer has to leave first: hover ranks above disabled, so a button still hovered would
  // not show the disabled look.
  button->Disable();
  EXPECT_EQ(button->CurrentLook(), ButtonLook::kDisabled);
  EXPECT_FALSE(button->AcceptsFocusFromKeyboard());
}

}  // namespace
}  // namespace tallowin
