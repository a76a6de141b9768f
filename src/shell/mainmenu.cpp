#include "shell/mainmenu.hpp"

#include "platform/services/ad_service.hpp"
#include "platform/services/app.hpp"
#include "platform/services/store_link.hpp"
#include "platform/tween/tween.hpp"
#include "shell/buttons.hpp"
#include "shell/exit_dialog.hpp"
#include "shell/parental_gate.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {

void mainmenu::configure(Fields& f) {
  bar.configure(f);
  f.get("rateUsLink", rateUsLink);
  f.object("privacyBtnCheck", privacyBtnCheck);
}

bool mainmenu::receive(std::string_view name, std::optional<int> arg) {
  return dispatchSteps(
      *this, name, arg,
      {step("showtitle", &mainmenu::showtitle), step("btnplay", &mainmenu::btnplay),
       step("btnrate", &mainmenu::btnrate), step("privacyBtn", &mainmenu::privacyBtn),
       step("okBtn", &mainmenu::okBtn)});
}

void mainmenu::start() {
  // One pointer for the whole run: buttons and drags see it as the primary pointer.
  engine().service<App>().setMultiTouch(false);
  bar.empty();
  // The rest of the entrance hangs on the end of this tween: 0.2 s of delay and 1.5 s of motion
  // bring showtitle() about 1.7 s after the start.
  moveTo(scene().require("casher"), Vec2{2.17132f, -2.882723f})
      .delay(0.2f)
      .time(1.5f)
      .ease(Ease::OutElastic)
      .onComplete(*this, "showtitle");
  engine().service<AdService>().initialize(true);
}

void mainmenu::showtitle() {
  // The three delays count from this one call, so the title moves after 0.2 s, Play after 2 s and
  // rate after 3 s, whatever the order of the lines.
  GameObject& title = scene().require("title");
  moveTo(title, Vec2{-2.24f, 0.9f}).delay(0.2f).time(1.0f).ease(Ease::OutElastic);
  title.add<ScaleBtnEffect>();
  GameObject& rate = scene().require("rate");
  moveTo(rate, Vec2{-0.12f, -2.31f}).delay(3.0f).time(1.0f).ease(Ease::OutElastic);
  GameObject& play = scene().require("Play");
  play.add<ScaleBtnEffect>();
  moveTo(play, Vec2{-1.653849f, -1.15f}).delay(2.0f).time(1.0f).ease(Ease::OutBounce);
  rate.add<ButtonEffect>();
}

void mainmenu::update() {
  engine().service<App>().forceLandscapeLeft();
  if (bar.step(engine(), 1)) engine().loadScene("selection");
}

bool mainmenu::idle() const {
  return !bar.isok && !(privacyBtnCheck && privacyBtnCheck->activeSelf()) &&
         !ParentalGate::openIn(scene()) && !ExitDialog::shownIn(scene());
}

void mainmenu::btnplay() {
  if (!idle()) return;
  // The menu is on its way out: the question, the notice or the exit dialog opened now would be
  // torn away by the load, and No or OK would give Play back while the bar fills.
  setButtonsEnabled(scene(), {"Play", "rate", "privacybtn"}, false);
  ExitDialog::exitcheck = false;
  bar.begin();
}

// The store page is for grown-ups: it opens once the grown-ups' question is answered.
void mainmenu::btnrate() {
  if (!idle()) return;
  ParentalGate::ask(scene(), [this] { engine().service<StoreLink>().open(rateUsLink); });
}

// The notice is the grown-ups' corner, behind the grown-ups' question too.
void mainmenu::privacyBtn() {
  if (!idle()) return;
  ParentalGate::ask(scene(), [this] { openPrivacy(); });
}

void mainmenu::openPrivacy() {
  // The check comes before any change, so a scene without the panel keeps its buttons and
  // exitcheck as they were.
  if (!privacyBtnCheck) throw MissingObject("mainmenu has no privacy notice panel");
  privacyBtnCheck->setActive(true);
  setButtonsEnabled(scene(), {"privacybtn", "Play", "rate"}, false);
  ExitDialog::exitcheck = false;
}

void mainmenu::okBtn() {
  if (!privacyBtnCheck) throw MissingObject("mainmenu has no privacy notice panel");
  privacyBtnCheck->setActive(false);
  setButtonsEnabled(scene(), {"privacybtn", "Play", "rate"}, true);
  ExitDialog::exitcheck = true;
}

}  // namespace bake
