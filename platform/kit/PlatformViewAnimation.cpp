#include "platform/kit/PlatformViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

PlatformFRect Between(const PlatformFRect& a, const PlatformFRect& b, float t) {
    // Whole points on the way, so the frames land on pixel edges.
    auto mix = [t](float x, float y) { return std::round(x + (y - x) * t); };
    return PlatformMakeRect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y), mix(a.size.width, b.size.width),
                            mix(a.size.height, b.size.height));
}

}  // namespace

PlatformViewAnimation::PlatformViewAnimation(std::vector<PlatformViewAnimationTarget> targets)
    : fTargets(std::move(targets)) {
    std::erase_if(fTargets, [](const PlatformViewAnimationTarget& t) { return t.view == nullptr; });
}

PlatformViewAnimation::~PlatformViewAnimation() {
    if (fTimer) fTimer->Invalidate();
}

float PlatformViewAnimation::CurveValue(PlatformAnimationCurve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
        case PlatformAnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
        case PlatformAnimationCurve::EaseIn: return t * t;
        case PlatformAnimationCurve::EaseOut: return t * (2 - t);
        case PlatformAnimationCurve::Linear: break;
    }
    return t;
}

void PlatformViewAnimation::Begin() {
    fStarts.clear();
    for (PlatformViewAnimationTarget& t : fTargets) {
        if (t.startFrame) t.view->SetFrame(*t.startFrame);
        fStarts.push_back(t.view->Frame());
        if (t.effect == PlatformAnimationEffect::FadeIn) {
            t.view->SetAlphaValue(0);
            t.view->SetHidden(false);
        }
    }
    fRunning = true;
    fStopAsked = false;
    fValue = 0;
    fBegin = PlatformEventPump::Shared().Now();
    fTicks = uint32_t(std::lround(fDuration * 60));
}

void PlatformViewAnimation::StepTo(uint32_t elapsed) {
    fValue = fTicks ? CurveValue(fCurve, float(elapsed) / float(fTicks)) : 1.0f;
    for (size_t i = 0; i < fTargets.size(); ++i) {
        const PlatformViewAnimationTarget& t = fTargets[i];
        if (t.endFrame) t.view->SetFrame(elapsed >= fTicks ? *t.endFrame : Between(fStarts[i], *t.endFrame, fValue));
        if (t.effect == PlatformAnimationEffect::FadeIn) t.view->SetAlphaValue(fValue);
        if (t.effect == PlatformAnimationEffect::FadeOut) t.view->SetAlphaValue(1 - fValue);
        if (PlatformView* super = t.view->Superview()) super->SetNeedsDisplay();
    }
}

void PlatformViewAnimation::Finish(bool reachedEnd) {
    fRunning = false;
    if (fTimer) {
        fTimer->Invalidate();
        fTimer = nullptr;
    }
    if (reachedEnd) {
        // A faded-out view ends hidden at full opacity, ready to be shown again.
        for (const PlatformViewAnimationTarget& t : fTargets)
            if (t.effect == PlatformAnimationEffect::FadeOut) {
                t.view->SetHidden(true);
                t.view->SetAlphaValue(1);
            }
    }
    if (!fDelegate) return;
    // The delegate is the program's: what it throws stays here.
    try {
        if (reachedEnd)
            fDelegate->AnimationDidEnd(*this);
        else
            fDelegate->AnimationDidStop(*this);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "animation delegate failed: %s\n", e.what());
    } catch (...) {
        // The delegate is program code called from the animation's timer: nothing crosses it.
        std::fprintf(stderr, "animation delegate failed\n");
    }
}

void PlatformViewAnimation::Start() {
    if (fRunning) return;
    Begin();
    PlatformEventPump& pump = PlatformEventPump::Shared();
    if (!fBlocking) {
        StepTo(0);
        if (fTicks == 0) {
            Finish(true);
            return;
        }
        fTimer = PlatformTimer::Schedule(
            double(kFrameTicks) / 60, true,
            {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel, PlatformRunLoopMode::EventTracking},
            [this] {
                const uint32_t elapsed = std::min(fTicks, PlatformEventPump::Shared().Now() - fBegin);
                StepTo(elapsed);
                if (elapsed >= fTicks) Finish(true);
            });
        return;
    }
    // Blocking: the clock moves through the frames in the tracking mode.
    for (uint32_t elapsed = 0;;) {
        if (fStopAsked) {
            Finish(false);
            return;
        }
        StepTo(elapsed);
        if (elapsed >= fTicks) break;
        elapsed = std::min(fTicks, elapsed + kFrameTicks);
        pump.AdvanceTo(fBegin + elapsed, PlatformRunLoopMode::EventTracking);
    }
    Finish(true);
}

void PlatformViewAnimation::Stop() {
    if (!fRunning) return;
    if (fBlocking) {
        // Taken at the next frame of the loop in Start().
        fStopAsked = true;
        return;
    }
    Finish(false);
}
