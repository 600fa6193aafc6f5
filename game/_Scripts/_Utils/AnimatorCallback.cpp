// Animation player with a completion callback.
#include "_Scripts/_Utils/AnimatorCallback.h"

using namespace engine;

void AnimatorCallback::Play(const std::string& clipName, std::function<void()> callback) {
    _animator = GetComponent<Animator>();
    _callback = std::move(callback);
    StartCoroutine(kRoutineName, playAnimationAsync(clipName));
}

void AnimatorCallback::Stop() {
    _animator = GetComponent<Animator>();
    StopCoroutine(kRoutineName);
}

Routine AnimatorCallback::playAnimationAsync(std::string clipName) {
    Animator* animator = _animator.get();
    if (!animator) co_return;
    animator->Play(clipName, -1, 0);
    double wait = 0;
    if (const auto& controller = animator->runtimeAnimatorController())
        if (auto clip = controller->FindClip(clipName)) wait = clip->length();
    co_await WaitForSeconds{wait};
    // Whatever Play came last decides what runs, and a callback may start another Play.
    std::function<void()> callback = _callback;
    if (callback) callback();
}
