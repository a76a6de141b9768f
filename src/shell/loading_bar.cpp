/*
 * Fills a bar by widening its clip a little each step, then shows an interstitial. step does
 * nothing until begin has run, and returns true once, in the call that ends the run; another run
 * needs begin again.
 */
#include "shell/loading_bar.hpp"

#include "platform/core/engine.hpp"
#include "platform/render/sprite.hpp"
#include "platform/services/ad_service.hpp"
#include "toolkit/button_effects.hpp"

namespace bake {

namespace {
ClippedSprite& clipOf(GameObject* fill) {
  if (!fill) throw MissingObject("the loading bar has no fill object");
  return fill->require<ClippedSprite>();
}
}  // namespace

void LoadingBar::configure(Fields& f) {
  f.object("Loading", Loading);
  f.object("fill", fill);
}

void LoadingBar::empty() {
  clipOf(fill).clip = {0.0f, 0.0f, 0.0f, 1.0f};
}

// The clip keeps its width here: without empty first, a second run starts past 1 and ends on its
// first step.
void LoadingBar::begin() {
  if (!Loading) throw MissingObject("the loading bar has no panel object");
  Loading->setActive(true);
  isok = true;
}

bool LoadingBar::step(Engine& engine, int placement) {
  if (!isok) return false;
  if (!effectsAdded_) {
    // Once per fill, however many frames it takes.
    effectsAdded_ = true;
    engine.scene().require("tload").add<ScaleBtnEffect>();
    engine.scene().require("text").add<ButtonEffect>();
  }
  Rect& clip = clipOf(fill).clip;
  if (clip.w <= 1.0f) {
    clip = {0.0f, 0.0f, clip.w + kFillRate * engine.time().delta, 1.0f};
    return false;
  }
  isok = false;
  effectsAdded_ = false;
  engine.service<AdService>().showInterstitial(placement);
  return true;
}

}  // namespace bake
