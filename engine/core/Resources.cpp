// The resource registry, text assets from disk, and cloning of templates.
#include "engine/core/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Maps paths to objects it owns, reads text files on demand into a second owning map, and turns
// templates into live object trees. Pointers handed out are borrowed: they end when an entry is
// replaced or unregistered, or, for texts read from disk, when the text root changes. No lock
// guards this state. Instantiate does not use the maps; it runs a template's builder on a detached
// root and then attaches the result to a parent or to the active scene.
struct ResourceState {
    std::map<std::string, std::unique_ptr<Object>> objects;
    std::map<std::string, std::unique_ptr<TextAsset>> texts;
    std::filesystem::path textRoot;
};

// Built on first use, so registrations made by static initialisers elsewhere find it ready.
ResourceState& R() {
    static ResourceState r;
    return r;
}

std::filesystem::path DefaultTextRoot() { return std::filesystem::path(Application::dataPath()) / "Resources"; }

// Resource paths are relative and never climb out of the resource folder.
bool SafeResourcePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    std::filesystem::path p(path);
    // Compared part by part, so "a..b" passes while "a/../b" is refused.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

}  // namespace

Prefab* Resources::RegisterPrefab(const std::string& path, Prefab::Builder builder, bool ui) {
    // The name is what follows the last slash: "Board/Cell" gives "Cell", and a path without a
    // slash is used whole.
    std::string name = path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    auto prefab = std::make_unique<Prefab>(name, std::move(builder), ui);
    return static_cast<Prefab*>(Register(path, std::move(prefab)));
}

Object* Resources::Register(const std::string& path, std::unique_ptr<Object> resource) {
    Object* raw = resource.get();
    // Registering a path again destroys the object that was there; a Ref to it then reads as
    // absent, a raw pointer dangles.
    R().objects[path] = std::move(resource);
    return raw;
}

bool Resources::Unregister(const std::string& path) { return R().objects.erase(path) != 0; }

Object* Resources::Find(const std::string& path) {
    auto& objs = R().objects;
    auto it = objs.find(path);
    return it == objs.end() ? nullptr : it->second.get();
}

void Resources::SetTextRoot(std::filesystem::path root) {
    R().textRoot = std::move(root);
    // Cached texts came from the old root, so they are dropped and read again on the next load.
    R().texts.clear();
}

std::filesystem::path Resources::TextRoot() {
    if (R().textRoot.empty()) R().textRoot = DefaultTextRoot();
    return R().textRoot;
}

TextAsset* Resources::LoadTextAsset(const std::string& path) {
    auto& texts = R().texts;
    // The cache is asked first, so a text already read from disk hides one registered later under
    // the same path. Failed loads are not cached and will try the disk again.
    if (auto it = texts.find(path); it != texts.end()) return it->second.get();
    if (auto* registered = dynamic_cast<TextAsset*>(Find(path))) return registered;
    if (!SafeResourcePath(path)) return nullptr;
    // The empty ending comes last and serves paths that already carry one: "a.json" tries
    // "a.json.txt", then "a.json.json", then "a.json".
    for (const char* ext : {".txt", ".json", ""}) {
        std::filesystem::path file = TextRoot() / (path + ext);
        std::ifstream in(file, std::ios::binary);
        if (!in) continue;
        std::ostringstream buf;
        buf << in.rdbuf();
        auto asset = std::make_unique<TextAsset>(buf.str());
        TextAsset* raw = asset.get();
        texts[path] = std::move(asset);
        return raw;
    }
    return nullptr;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (TextAsset* t = LoadTextAsset(path)) return t->text();
    return std::nullopt;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent, bool worldPositionStays) {
    // Build detached (so inactive: no creation step runs), then place the finished tree.
    auto owned = detail::Lifecycle::NewObject(prefab.name(), prefab.isUI());
    GameObject* root = owned.get();
    try {
        if (prefab.builder()) prefab.builder()(*root);
    } catch (const std::exception& e) {
        // A failed build is only logged: whatever the builder had made so far is still attached
        // and returned.
        Log::Error("template '" + prefab.name() + "' failed to build: " + e.what());
    }
    Transform* t = root->transform();
    if (parent && worldPositionStays) {
        // The template's own placement is its world placement: express it in the parent's space.
        Vec3 world = t->localPosition();
        Vec2 xy = parent->LocalToWorld().Inverse().Apply(world.xy());
        Vec3 ps = parent->lossyScale();
        Vec3 ls = t->localScale();
        // With a parent scale of 2, a template scale of 1 becomes 0.5, which keeps its world size.
        // An axis where the parent's scale is zero keeps the template's value instead of dividing
        // by zero.
        t->SetLocalScale({ps.x != 0 ? ls.x / ps.x : ls.x, ps.y != 0 ? ls.y / ps.y : ls.y, ps.z != 0 ? ls.z / ps.z : ls.z});
        t->SetLocalRotation(t->localRotation() - parent->rotation());
        t->SetLocalPosition({xy.x, xy.y, world.z - parent->position().z});
    }
    // Ownership moves into the tree here, which is why the raw root pointer was taken earlier.
    if (parent) detail::Lifecycle::Attach(std::move(owned), parent->gameObject(), nullptr);
    else detail::Lifecycle::Attach(std::move(owned), nullptr, SceneManager::GetActiveScene());
    return root;
}

GameObject* Instantiate(const Prefab& prefab, Vec3 position, Transform* parent) {
    GameObject* go = Instantiate(prefab, parent, false);
    // Set after the tree is attached, so code that runs during the attach still sees the
    // template's own placement.
    go->transform()->SetPosition(position);
    return go;
}

}  // namespace engine
