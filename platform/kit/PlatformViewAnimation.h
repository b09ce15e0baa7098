// Animates views on the pump's clock: frames slide from a start to an end frame, views
// fade in or out. A blocking animation returns from Start() when it is over (the clock
// moves in the event-tracking mode, so idle timers wait); a non-blocking one runs on a
// timer and tells its delegate when it ends.
#pragma once

#include "platform/wm/PlatformWindow.h"

#include <functional>
#include <optional>
#include <vector>

enum class PlatformAnimationEffect { None, FadeIn, FadeOut };
enum class PlatformAnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

struct PlatformViewAnimationTarget {
    PlatformView* view = nullptr;
    std::optional<PlatformFRect> startFrame;  // none: the frame the view has when the animation starts
    std::optional<PlatformFRect> endFrame;    // none: the frame is left alone
    PlatformAnimationEffect effect = PlatformAnimationEffect::None;
};

class PlatformViewAnimation;

class PlatformAnimationDelegate {
public:
    virtual ~PlatformAnimationDelegate() = default;
    // Reached the end (every view at its end state).
    virtual void AnimationDidEnd(PlatformViewAnimation&) {}
    // Stopped early: the views stay where they were.
    virtual void AnimationDidStop(PlatformViewAnimation&) {}
};

class PlatformViewAnimation {
public:
    static constexpr double kDefaultDuration = 0.5;
    static constexpr uint32_t kFrameTicks = 2;  // thirty frames a second

    explicit PlatformViewAnimation(std::vector<PlatformViewAnimationTarget> targets);
    ~PlatformViewAnimation();
    PlatformViewAnimation(const PlatformViewAnimation&) = delete;
    PlatformViewAnimation& operator=(const PlatformViewAnimation&) = delete;

    void SetDuration(double seconds) { fDuration = seconds < 0 ? 0 : seconds; }
    double Duration() const { return fDuration; }
    void SetCurve(PlatformAnimationCurve curve) { fCurve = curve; }
    void SetBlocking(bool blocking) { fBlocking = blocking; }
    bool IsBlocking() const { return fBlocking; }
    void SetDelegate(PlatformAnimationDelegate* delegate) { fDelegate = delegate; }

    // Starting a running animation does nothing.
    void Start();
    void Stop();
    bool IsAnimating() const { return fRunning; }
    // 0 to 1 along the curve; 1 once ended.
    float CurrentValue() const { return fValue; }

    // The curve's value at a linear progress t (0 to 1).
    static float CurveValue(PlatformAnimationCurve curve, float t);

private:
    void Begin();
    void StepTo(uint32_t elapsed);
    void Finish(bool reachedEnd);

    std::vector<PlatformViewAnimationTarget> fTargets;
    std::vector<PlatformFRect> fStarts;
    double fDuration = kDefaultDuration;
    PlatformAnimationCurve fCurve = PlatformAnimationCurve::EaseInOut;
    bool fBlocking = true;
    PlatformAnimationDelegate* fDelegate = nullptr;
    bool fRunning = false;
    bool fStopAsked = false;
    float fValue = 0;
    uint32_t fBegin = 0;
    uint32_t fTicks = 0;
    PlatformTimer* fTimer = nullptr;
};
