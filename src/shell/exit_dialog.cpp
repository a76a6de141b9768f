#include "shell/exit_dialog.hpp"

#include "platform/services/app.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/parental_gate.hpp"

namespace bake {

bool ExitDialog::exitcheck = false;

bool ExitDialog::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(*this, name, arg,
                       {step("BtnYes", &ExitDialog::BtnYes), step("BtnNo", &ExitDialog::BtnNo),
                        step("BtnRate", &ExitDialog::BtnRate)});
}

bool ExitDialog::shownIn(Scene& scene) {
  GameObject* o = scene.find("ExitDialog");
  const ExitDialog* dialog = o ? o->get<ExitDialog>() : nullptr;
  return dialog && dialog->shown_;
}

void ExitDialog::start() {
  exitcheck = true;
}

void ExitDialog::update() {
  // While the grown-ups' question is up, the back key closes it and opens nothing else.
  if (engine().input().backWentDown() && exitcheck && !ParentalGate::holdsBackKey(scene())) {
    shown_ = true;
    slideTo(0.0f);
    setButtonsEnabled(scene(), {"Play", "rate", "privacybtn"}, false);
  }
}

namespace {
// Where the dialog waits, off the right of the widest window.
constexpr float kAway = 14.0f;
}  // namespace

void ExitDialog::slideTo(float x) {
  moveTo(gameObject(), Vec3{x, 0.0f, 0.0f}).time(0.3f).ease(Ease::OutQuad);
}

void ExitDialog::BtnYes() {
  if (!shown_) return;
  engine().service<App>().quit();
}

void ExitDialog::BtnNo() {
  if (!shown_) return;
  shown_ = false;
  setButtonsEnabled(scene(), {"Play", "rate", "privacybtn"}, true);
  slideTo(kAway);
}

// The dialog's Rate only sends the dialog away: it opens no link, so nothing leaves the game and
// there is nothing for the grown-ups' question to guard. The menu's buttons stay off until back
// and No.
void ExitDialog::BtnRate() {
  if (!shown_) return;
  shown_ = false;
  slideTo(kAway);
}

}  // namespace bake
