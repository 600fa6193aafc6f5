// Resources by path: templates (builder functions), text assets from assets/Resources/, and any
// other object registered under a path. Typed loads give none for a missing or mistyped path.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

// A template: a builder that fills a fresh root object. Cloning runs the builder with the
// creation steps held back, then runs them over the whole tree in order.
class Prefab : public Object {
public:
    using Builder = std::function<void(GameObject& root)>;
    Prefab(std::string name, Builder builder, bool ui = false)
        : m_name(std::move(name)), m_builder(std::move(builder)), m_ui(ui) {}
    const std::string& name() const { return m_name; }
    const Builder& builder() const { return m_builder; }
    bool isUI() const { return m_ui; }

private:
    std::string m_name;
    Builder m_builder;
    bool m_ui;
};

class TextAsset : public Object {
public:
    explicit TextAsset(std::string text) : m_text(std::move(text)) {}
    const std::string& text() const { return m_text; }

private:
    std::string m_text;
};

class Resources {
public:
    static Prefab* RegisterPrefab(const std::string& path, Prefab::Builder builder, bool ui = false);
    // Registers any resource object under a path; the registry owns it for the rest of the run.
    static Object* Register(const std::string& path, std::unique_ptr<Object> resource);
    static bool Unregister(const std::string& path);

    template <class T>
    static T* Load(const std::string& path) {
        if constexpr (std::is_same_v<T, TextAsset>) return LoadTextAsset(path);
        else return dynamic_cast<T*>(Find(path));
    }
    // Text from <root>/<path>.txt (or <path>.json), cached after the first read.
    static std::optional<std::string> LoadText(const std::string& path);

    static void SetTextRoot(std::filesystem::path root);
    static std::filesystem::path TextRoot();

private:
    static Object* Find(const std::string& path);
    static TextAsset* LoadTextAsset(const std::string& path);
};

// Clones a template under `parent` (or at the root of the active scene).
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const Prefab& prefab, Vec3 position, Transform* parent = nullptr);

}  // namespace engine
