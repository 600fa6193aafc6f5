// Internal: the per-frame behaviour lists and the creation, enabling and destruction steps.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine::detail {

struct Lifecycle {
    enum List { kUpdate = 0, kFixedUpdate = 1, kLateUpdate = 2 };

    // Runs Awake (once) and OnEnable for a behaviour on an object active in the hierarchy.
    static void AwakeAndEnable(Behaviour& b);
    static void Enable(Behaviour& b);
    static void Disable(Behaviour& b);
    static void Unregister(Behaviour& b);
    static void DropFromList(Behaviour& b, int list);
    static void Compact(int list);

    // Recomputes effective activity below `go` after its activeSelf or its place changed and
    // runs the steps of every component whose activity changed.
    static void RefreshActivity(GameObject& go);
    // The same for several roots at once: every flag flips before any step runs (scene loads).
    static void RefreshActivity(const std::vector<GameObject*>& roots);
    static void MarkActivity(GameObject& root, std::vector<std::pair<Ref<GameObject>, bool>>& changed);
    static void RunActivitySteps(const std::vector<std::pair<Ref<GameObject>, bool>>& changed);

    // Frame phases.
    static void RunStarts();
    static void RunList(int list);
    static void BroadcastFocus(bool hasFocus);
    static void BroadcastPause(bool paused);
    static void BroadcastQuit();

    // Destruction.
    static void DestroyNow(GameObject& go);
    static void DestroyNow(Component& c);
    static void QueueDestroy(Object& o, double delaySeconds);
    static void RunDeferredDestruction();
    static void ClearQueues();

    // Ownership moves.
    static void Attach(std::unique_ptr<GameObject> go, GameObject* parent, Scene* scene);
    static std::unique_ptr<GameObject> Detach(GameObject& go);
    static std::unique_ptr<GameObject> NewObject(std::string name, bool ui);
};

}  // namespace engine::detail
