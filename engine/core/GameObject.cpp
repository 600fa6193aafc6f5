// Scene objects and the lifecycle steps of their components.
#include "engine/core/GameObject.h"

#include <algorithm>
#include <exception>

#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/loop/Routine.h"
#include "engine/loop/Time.h"

namespace engine {

namespace {
// Keeps a tree of objects that own their children and components, and drives the behaviours on
// them from waking to destruction. Placing, reparenting or toggling an object leads to
// RefreshActivity, which first flips activity flags and then runs the callbacks. Enabling a
// behaviour puts it on the per-frame lists and the start queue, which RunStarts and RunList work
// through. Destroy requests wait in a queue for RunDeferredDestruction, while DestroyImmediate
// acts at once. Callbacks may toggle or destroy other objects, so the steps hold refs or ids and
// check state again after a call.
uint64_t g_hierarchyVersion = 1;
void HierarchyChanged() { ++g_hierarchyVersion; }
}  // namespace

namespace detail {
namespace {

// A null pointer marks a hole. The id lets RunList test whether the behaviour is alive before it
// follows the pointer.
struct Entry {
    Behaviour* b;
    uint64_t id;
};

struct LifecycleState {
    // Indexed by Lifecycle::List; a registered behaviour keeps its position here in m_listIndex,
    // so leaving a list needs no search.
    std::vector<Entry> lists[3];
    size_t holes[3] = {0, 0, 0};
    std::vector<Ref<Behaviour>> startQueue;
    struct Pending {
        Object* object;
        // Checked before the pointer is used, because the object may be gone by the time the
        // request falls due.
        uint64_t id;
        double due;  // scaled time; 0 = this frame
    };
    std::vector<Pending> destroyQueue;
};

// Never destroyed, for the same reason as the object registry: late destructors reach it.
LifecycleState& L() {
    static LifecycleState* s = new LifecycleState;
    return *s;
}

// Logs what a callback throws and lets the caller carry on with the next behaviour. Flags set
// before the call stay set: an Awake that throws still counts as done.
template <class F>
void Guarded(const char* step, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + step + ": " + e.what());
    } catch (...) {
        Log::Error(std::string("exception in ") + step);
    }
}

// Takes a snapshot in tree order, parents before their children, so later changes to the tree do
// not disturb a loop over it.
void CollectTree(GameObject& go, std::vector<Ref<GameObject>>& out) {
    out.emplace_back(&go);
    for (size_t i = 0; i < go.childCount(); ++i) CollectTree(*go.child(i), out);
}

void CollectBehaviours(GameObject& go, std::vector<Ref<Behaviour>>& out) {
    for (auto& c : go.components())
        if (Behaviour* b = c->AsBehaviour()) out.emplace_back(b);
}

}  // namespace

// Closes the holes in place, keeping the order and rewriting the stored positions. With [A, hole,
// C], C moves from 2 to 1, its m_listIndex becomes 1 and the list shrinks to two. Entries shift,
// so this belongs before a pass over the list and not inside one.
void Lifecycle::Compact(int list) {
    auto& s = L();
    if (s.holes[list] == 0) return;
    auto& v = s.lists[list];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
        if (!v[r].b) continue;
        v[w] = v[r];
        v[w].b->m_listIndex[list] = static_cast<int>(w);
        ++w;
    }
    v.resize(w);
    s.holes[list] = 0;
}

void Lifecycle::AwakeAndEnable(Behaviour& b) {
    Ref<Behaviour> self(&b);
    if (!b.m_awoken) {
        // Set before the call, so an Awake that toggles its own object does not run a second time.
        b.m_awoken = true;
        Guarded("Awake", [&] { b.Awake(); });
        // Awake may have destroyed the behaviour, and b must not be touched then.
        if (!self) return;
    }
    // Tested after Awake, which may have disabled the behaviour, deactivated its object or,
    // through a nested refresh, had it enabled already.
    if (b.m_enabled && !b.m_enableState && b.gameObject()->activeInHierarchy() && !b.m_destroyed) Enable(b);
}

// Registers first and calls OnEnable last, so an OnEnable that disables the behaviour again finds
// complete state for Disable to undo.
void Lifecycle::Enable(Behaviour& b) {
    auto& s = L();
    b.m_enableState = true;
    for (int k = 0; k < 3; ++k) {
        // A negative position means the behaviour is not on that list, which keeps it from being
        // added twice.
        if (b.m_wantsList[k] && b.m_listIndex[k] < 0) {
            b.m_listIndex[k] = static_cast<int>(s.lists[k].size());
            s.lists[k].push_back({&b, b.GetInstanceID()});
        }
    }
    // The queued flag prevents a second entry when a behaviour is disabled and enabled again
    // before its Start.
    if (!b.m_started && !b.m_startQueued) {
        b.m_startQueued = true;
        s.startQueue.emplace_back(&b);
    }
    Guarded("OnEnable", [&] { b.OnEnable(); });
}

void Lifecycle::Disable(Behaviour& b) {
    // Makes repeated calls harmless: OnDisable runs once for an enabled period, and not for a
    // behaviour that was not enabled.
    if (!b.m_enableState) return;
    b.m_enableState = false;
    Unregister(b);
    Guarded("OnDisable", [&] { b.OnDisable(); });
}

// Leaves a hole instead of erasing, because RunList may be walking the same list by index and a
// shift would make it skip an entry.
void Lifecycle::DropFromList(Behaviour& b, int k) {
    const int idx = b.m_listIndex[k];
    if (idx < 0) return;  // most behaviours are on no per-frame list
    auto& s = L();
    // The position can be stale, since ClearQueues empties the lists without resetting it; the
    // slot must still hold this behaviour before it is cleared.
    if (static_cast<size_t>(idx) < s.lists[k].size() && s.lists[k][idx].b == &b) {
        s.lists[k][idx].b = nullptr;
        s.holes[k]++;
    }
    b.m_listIndex[k] = -1;
}

void Lifecycle::Unregister(Behaviour& b) {
    for (int k = 0; k < 3; ++k) DropFromList(b, k);
}

namespace {
// Reused buffers for the activity walk, which runs for every object placed or toggled and may
// nest (an OnEnable that toggles another object).
template <class T>
struct Scratch {
    std::vector<std::vector<T>> spare;
    // Hands out an emptied vector that keeps its capacity, or a new one when none is spare. A
    // nested walk thus gets its own buffer while the outer one is still in use.
    std::vector<T> Take() {
        if (spare.empty()) return {};
        std::vector<T> v = std::move(spare.back());
        spare.pop_back();
        v.clear();
        return v;
    }
    void Give(std::vector<T>&& v) { spare.push_back(std::move(v)); }
};
Scratch<std::pair<Ref<GameObject>, bool>>& ChangedScratch() {
    static auto* s = new Scratch<std::pair<Ref<GameObject>, bool>>;
    return *s;
}
Scratch<Ref<Behaviour>>& BehaviourScratch() {
    static auto* s = new Scratch<Ref<Behaviour>>;
    return *s;
}
Scratch<GameObject*>& StackScratch() {
    static auto* s = new Scratch<GameObject*>;
    return *s;
}
}  // namespace

// Flips the effective flags below root and records the changed objects in tree order, without
// running callbacks.
void Lifecycle::MarkActivity(GameObject& root, std::vector<std::pair<Ref<GameObject>, bool>>& changed) {
    // A root object takes its activity from its scene, so it stays inactive until that scene is
    // loaded.
    bool parentActive = root.m_parent ? root.m_parent->m_activeInHierarchy : (root.m_scene && root.m_scene->isLoaded());
    bool now = root.m_activeSelf && parentActive;
    // Descendants depend on this value, so if it stands, nothing below changes either.
    if (now == root.m_activeInHierarchy) return;
    std::vector<GameObject*> stack = StackScratch().Take();
    stack.push_back(&root);
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        // An object switched off by its own flag is inactive before and after, and so is its
        // subtree. If root turns on with children A (on) and B (off), root and A are recorded and
        // B is skipped.
        if (g != &root && !g->m_activeSelf) continue;
        g->m_activeInHierarchy = now;
        changed.emplace_back(Ref<GameObject>(g), now);
        // Pushed in reverse, so the first child is popped first.
        for (size_t i = g->m_children.size(); i-- > 0;) stack.push_back(g->m_children[i].get());
    }
    StackScratch().Give(std::move(stack));
}

void Lifecycle::RunActivitySteps(const std::vector<std::pair<Ref<GameObject>, bool>>& changed) {
    for (auto& [ref, now] : changed) {
        GameObject* g = ref.get();
        // An earlier callback may have toggled this object again, and that nested refresh has run
        // its steps. If a parent's OnEnable deactivates a child recorded as true, the child's flag
        // is now false and the entry is dropped.
        if (!g || g->m_activeInHierarchy != now) continue;
        std::vector<Ref<Behaviour>> bs = BehaviourScratch().Take();
        CollectBehaviours(*g, bs);
        for (auto& br : bs) {
            Behaviour* b = br.get();
            if (!b || b->m_destroyed) continue;
            if (now) {
                // Another behaviour on the same object may have deactivated it a moment ago.
                if (g->m_activeInHierarchy) AwakeAndEnable(*b);
            } else {
                // Outside Disable, which returns early for a behaviour that is not enabled, so
                // routines stop in that case too.
                Routines::StopAll(b);
                Disable(*b);
            }
        }
        BehaviourScratch().Give(std::move(bs));
    }
}

void Lifecycle::RefreshActivity(GameObject& root) {
    auto changed = ChangedScratch().Take();
    MarkActivity(root, changed);
    RunActivitySteps(changed);
    ChangedScratch().Give(std::move(changed));
}

void Lifecycle::RefreshActivity(const std::vector<GameObject*>& roots) {
    // Flip the flags of every affected subtree first, then run the steps in tree order.
    auto changed = ChangedScratch().Take();
    // Marking the roots before running steps lets an OnEnable under the first root already see the
    // objects under the last one as active.
    for (GameObject* root : roots) MarkActivity(*root, changed);
    RunActivitySteps(changed);
    ChangedScratch().Give(std::move(changed));
}

void Lifecycle::RunStarts() {
    auto& s = L();
    std::vector<Ref<Behaviour>> queue;
    // Behaviours enabled from within a Start land in the emptied queue and wait for the next call.
    queue.swap(s.startQueue);
    for (auto& ref : queue) {
        Behaviour* b = ref.get();
        if (!b) continue;
        // Cleared before the checks, so a behaviour skipped here because it is disabled can be
        // queued again by its next Enable.
        b->m_startQueued = false;
        if (!b->m_enableState || b->m_started) continue;
        b->m_started = true;
        Guarded("Start", [&] { b->Start(); });
    }
}

void Lifecycle::RunList(int k) {
    auto& s = L();
    Compact(k);
    // The count is fixed up front: behaviours registered during the pass first run in the next
    // one.
    size_t n = s.lists[k].size();
    for (size_t i = 0; i < n; ++i) {
        // Copied, because a callback that enables a behaviour may grow the list and move its
        // storage.
        Entry e = s.lists[k][i];
        // The id is tested before the behaviour is read. Requiring m_started keeps per-frame calls
        // from coming before Start.
        if (!e.b || !Object::IsAlive(e.id) || !e.b->m_started) continue;
        switch (k) {
            case kUpdate: Guarded("Update", [&] { e.b->Update(); }); break;
            case kFixedUpdate: Guarded("FixedUpdate", [&] { e.b->FixedUpdate(); }); break;
            default: Guarded("LateUpdate", [&] { e.b->LateUpdate(); }); break;
        }
    }
}

namespace {
template <class F>
void Broadcast(F&& call) {
    // Gathers the behaviours of the loaded scenes before calling one, since a callback may change
    // scenes or the tree; activity is tested again just before the call.
    std::vector<Ref<Behaviour>> all;
    for (Scene* scene : SceneManager::LoadedScenes())
        for (GameObject* root : scene->GetRootGameObjects()) {
            std::vector<Ref<GameObject>> tree;
            CollectTree(*root, tree);
            for (auto& g : tree)
                if (g && g->activeInHierarchy()) CollectBehaviours(*g.get(), all);
        }
    for (auto& ref : all)
        if (Behaviour* b = ref.get(); b && b->isActiveAndEnabled()) call(*b);
}
}  // namespace

void Lifecycle::BroadcastFocus(bool f) {
    Broadcast([f](Behaviour& b) { Guarded("OnApplicationFocus", [&] { b.OnApplicationFocus(f); }); });
}
void Lifecycle::BroadcastPause(bool p) {
    Broadcast([p](Behaviour& b) { Guarded("OnApplicationPause", [&] { b.OnApplicationPause(p); }); });
}
void Lifecycle::BroadcastQuit() {
    Broadcast([](Behaviour& b) { Guarded("OnApplicationQuit", [&] { b.OnApplicationQuit(); }); });
}

// The transform goes in first, as MakeRectTransform relies on finding it at index 0. The object
// has no parent or scene yet and stays inactive until Attach.
std::unique_ptr<GameObject> Lifecycle::NewObject(std::string name, bool ui) {
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    std::unique_ptr<Transform> t = ui ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    t->m_gameObject = go.get();
    go->m_transform = t.get();
    go->m_components.push_back(std::move(t));
    return go;
}

// Takes ownership into the parent or the scene's roots; scene is used only without a parent. The
// refresh comes last, because it reads the parent and scene set here.
void Lifecycle::Attach(std::unique_ptr<GameObject> owned, GameObject* parent, Scene* scene) {
    HierarchyChanged();
    GameObject* go = owned.get();
    go->m_parent = parent;
    if (parent) {
        go->SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(owned));
    } else {
        go->SetSceneRecursive(scene);
        scene->m_roots.push_back(std::move(owned));
    }
    RefreshActivity(*go);
}

// Hands ownership to the caller, or null if the object is in neither list. Activity flags and the
// scene pointer are left as they were, so a later refresh compares the old state with the new
// place.
std::unique_ptr<GameObject> Lifecycle::Detach(GameObject& go) {
    HierarchyChanged();
    auto take = [&](std::vector<std::unique_ptr<GameObject>>& v) -> std::unique_ptr<GameObject> {
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &go) {
                auto owned = std::move(*it);
                v.erase(it);
                return owned;
            }
        return nullptr;
    };
    std::unique_ptr<GameObject> owned;
    if (go.m_parent) owned = take(go.m_parent->m_children);
    else if (go.m_scene) owned = take(go.m_scene->m_roots);
    go.m_parent = nullptr;
    return owned;
}

void Lifecycle::DestroyNow(GameObject& go) {
    if (go.m_destroying) return;  // already under way further up the stack
    Ref<GameObject> self(&go);
    std::vector<Ref<GameObject>> tree;
    CollectTree(go, tree);
    // Marks the whole subtree first, so a callback that destroys a descendant or this object again
    // returns at the top.
    for (auto& g : tree) g->m_destroying = true;
    if (go.m_activeInHierarchy) {
        // Runs OnDisable across the subtree before the first OnDestroy below.
        go.m_activeSelf = false;
        RefreshActivity(go);
    }
    for (auto& g : tree) {
        if (!g) continue;
        g->m_destroyPending = true;
        std::vector<Ref<Behaviour>> bs;
        CollectBehaviours(*g.get(), bs);
        for (auto& br : bs) {
            Behaviour* b = br.get();
            if (!b || b->m_destroyed) continue;
            Routines::StopAll(b);
            // Set before OnDestroy, so a nested destruction does not call it again and
            // AwakeAndEnable refuses to enable the behaviour.
            b->m_destroyed = true;
            // A behaviour whose object was never active has had no Awake, and gets no OnDestroy.
            if (b->m_awoken) Guarded("OnDestroy", [&] { b->OnDestroy(); });
        }
    }
    if (!self) return;  // an OnDestroy above took the object with it
    auto owned = Detach(go);
    owned.reset();
}

void Lifecycle::DestroyNow(Component& c) {
    GameObject* go = c.gameObject();
    if (!go || &c == go->m_transform) return;  // a transform goes only with its object
    Ref<Component> self(&c);
    if (Behaviour* b = c.AsBehaviour(); b && !b->m_destroyed) {
        Routines::StopAll(b);
        Disable(*b);
        b->m_destroyed = true;
        if (b->m_awoken) Guarded("OnDestroy", [&] { b->OnDestroy(); });
    }
    if (!self) return;
    auto& v = go->m_components;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->get() == &c) {
            // Moved out and erased first, so the component's destructor runs when the list no
            // longer holds it.
            auto owned = std::move(*it);
            v.erase(it);
            break;
        }
}

void Lifecycle::QueueDestroy(Object& o, double delay) {
    // At time 10, a delay of 2.5 falls due at 12.5; a zero or negative delay gives 0, which is due
    // at the next run.
    double due = delay > 0 ? Time::timeAsDouble() + delay : 0;
    L().destroyQueue.push_back({&o, o.GetInstanceID(), due});
    if (auto* go = dynamic_cast<GameObject*>(&o); go && delay <= 0) go->m_destroyPending = true;
}

void Lifecycle::RunDeferredDestruction() {
    auto& s = L();
    const double now = Time::timeAsDouble();
    // Destruction may queue more; a bounded number of rounds keeps a runaway chain finite.
    for (int round = 0; round < 16 && !s.destroyQueue.empty(); ++round) {
        std::vector<LifecycleState::Pending> due, later;
        // With now at 10, an entry due at 0 is destroyed in this round and one due at 12.5 is
        // kept.
        for (auto& p : s.destroyQueue) (p.due <= now + 1e-9 ? due : later).push_back(p);
        // Requests made during the destruction below join the kept entries and are looked at in
        // the next round.
        s.destroyQueue.swap(later);
        if (due.empty()) break;
        for (auto& p : due) {
            // The same object may be queued twice or have gone with its parent; the pointer must
            // not be cast then.
            if (!Object::IsAlive(p.id)) continue;
            if (auto* go = dynamic_cast<GameObject*>(p.object)) DestroyNow(*go);
            else if (auto* c = dynamic_cast<Component*>(p.object)) DestroyNow(*c);
        }
    }
}

// Drops pending work without running callbacks. Behaviours keep their old list positions, which
// DropFromList allows for.
void Lifecycle::ClearQueues() {
    auto& s = L();
    for (auto& v : s.lists) v.clear();
    for (auto& h : s.holes) h = 0;
    s.startQueue.clear();
    s.destroyQueue.clear();
}

// On an inactive object nothing runs yet; Awake follows from RunActivitySteps once the object
// becomes active.
void OnComponentAdded(GameObject& go, Component& c) {
    if (Behaviour* b = c.AsBehaviour(); b && go.activeInHierarchy()) Lifecycle::AwakeAndEnable(*b);
}

}  // namespace detail

using detail::Lifecycle;

uint64_t GameObject::hierarchyVersion() { return g_hierarchyVersion; }

GameObject::GameObject(std::string name) : m_name(std::move(name)) {}
GameObject::~GameObject() {
    HierarchyChanged();  // its address may be taken by a new object
    // Children first, then components in reverse order of addition (the transform last).
    m_children.clear();
    while (!m_components.empty()) m_components.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent, bool ui) {
    auto owned = Lifecycle::NewObject(std::move(name), ui);
    GameObject* go = owned.get();
    if (parent) Lifecycle::Attach(std::move(owned), parent->gameObject(), nullptr);
    else Lifecycle::Attach(std::move(owned), nullptr, SceneManager::GetActiveScene());
    return go;
}

// Replaces the transform in slot 0 and carries over its local rotation, scale and position.
// Pointers to the old transform dangle afterwards, so callers must use the returned one.
RectTransform* GameObject::MakeRectTransform() {
    if (auto* r = rectTransform()) return r;
    auto rt = std::make_unique<RectTransform>();
    rt->m_gameObject = this;
    rt->SetLocalRotation(m_transform->localRotation());
    rt->SetLocalScale(m_transform->localScale());
    // Read now, because the old transform is deleted by the assignment to slot 0.
    Vec3 p = m_transform->localPosition();
    RectTransform* r = rt.get();
    m_components[0] = std::move(rt);  // the old transform goes; its id reads absent from now on
    m_transform = r;
    r->SetLocalPosition(p);
    return r;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    // Raised before the callbacks run, and also when an inactive parent means that effective
    // activity does not change.
    if (m_parent) ++m_parent->m_childActivity;
    Lifecycle::RefreshActivity(*this);
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(m_children.size());
    for (auto& c : m_children) out.push_back(c.get());
    return out;
}

// Follows one name per level: "a/b" looks for "a" here, then for "b" below it. The first sibling
// with a matching name is taken without trying later namesakes, inactive children count, and a
// missing name gives null.
GameObject* GameObject::Find(const std::string& path) const {
    const GameObject* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const GameObject* next = nullptr;
        for (auto& c : cur->m_children)
            if (c->m_name == part) {
                next = c.get();
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(cur);
}

void GameObject::SetSceneRecursive(Scene* scene) {
    m_scene = scene;
    for (auto& c : m_children) c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return;  // never under itself
    // World values are read while the old parent still applies; they could not be recovered after
    // the detach.
    Vec3 wpos = m_transform->position();
    float wrot = m_transform->rotation();
    Vec3 wscale = m_transform->lossyScale();
    Scene* scene = m_scene ? m_scene : SceneManager::GetActiveScene();
    auto owned = Lifecycle::Detach(*this);
    if (!owned) return;
    if (parent) {
        m_parent = parent;
        SetSceneRecursive(parent->m_scene);
        parent->m_children.push_back(std::move(owned));
    } else {
        SetSceneRecursive(scene);
        scene->m_roots.push_back(std::move(owned));
    }
    if (worldPositionStays) {
        Transform* pt = parent ? parent->m_transform : nullptr;
        Vec3 ps = pt ? pt->lossyScale() : Vec3{1, 1, 1};
        auto safeDiv = [](float a, float b) { return b != 0 ? a / b : a; };
        // A world scale of 6 under a parent scale of 2 becomes a local 3. A parent scale of 0
        // leaves the world value undivided.
        m_transform->SetLocalScale({safeDiv(wscale.x, ps.x), safeDiv(wscale.y, ps.y), safeDiv(wscale.z, ps.z)});
        m_transform->SetLocalRotation(wrot - (pt ? pt->rotation() : 0));
        m_transform->SetPosition(wpos);
    }
    // Runs callbacks only if effective activity differs, so a move between two active parents
    // causes no OnDisable or OnEnable.
    Lifecycle::RefreshActivity(*this);
}

int GameObject::siblingIndex() const {
    const auto& v = m_parent ? m_parent->m_children : m_scene->m_roots;
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index is the final position, counted after removal: moving A to 2 in [A, B, C, D] gives [B,
// C, A, D].
void GameObject::SetSiblingIndex(int index) {
    auto& v = m_parent ? m_parent->m_children : m_scene->m_roots;
    int cur = siblingIndex();
    if (cur < 0) return;
    // The upper bound equals the length after the erase, so the largest index inserts at the end.
    index = std::clamp(index, 0, static_cast<int>(v.size()) - 1);
    HierarchyChanged();
    auto owned = std::move(v[cur]);
    v.erase(v.begin() + cur);
    v.insert(v.begin() + index, std::move(owned));
}

void Destroy(GameObject* object, double delaySeconds) {
    if (object) Lifecycle::QueueDestroy(*object, delaySeconds);
}
void Destroy(Component* component) {
    if (!component) return;
    // Refused with a message here, as DestroyNow would pass over a transform silently.
    if (auto* t = dynamic_cast<Transform*>(component)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its object");
        (void)t;
        return;
    }
    Lifecycle::QueueDestroy(*component, 0);
}
void DestroyImmediate(GameObject* object) {
    if (object) Lifecycle::DestroyNow(*object);
}
void DestroyImmediate(Component* component) {
    if (component) Lifecycle::DestroyNow(*component);
}

}  // namespace engine
