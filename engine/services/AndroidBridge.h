// Calls into the Android system by class, field and method name, as the phone build makes them.
// The local bridge emulates the few Android classes the game touches and answers with desktop
// equivalents (the locale from the environment, shares handed to the share service, mail through
// a mailto: link, no installed apps); the recording bridge also keeps a journal for tests.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A reference to a Java object or class held by the bridge; 0 is null.
struct JavaRef {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const JavaRef&) const = default;
};

using JavaValue = std::variant<std::monostate, bool, int32_t, int64_t, std::string, std::vector<std::string>, JavaRef>;

// What the Android side throws (a missing class, method or field, a refused call).
class AndroidJavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AndroidBridge {
public:
    // The engine's player class; its static "currentActivity" is the running activity.
    static constexpr const char* kPlayerClass = "engine.android.Player";

    virtual ~AndroidBridge() = default;
    virtual JavaRef FindClass(const std::string& className) = 0;
    virtual JavaRef NewObject(const std::string& className, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue GetStatic(JavaRef cls, const std::string& field) = 0;
    virtual JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) = 0;
    virtual JavaValue Get(JavaRef object, const std::string& field) = 0;
    virtual JavaValue Call(JavaRef object, const std::string& method, const std::vector<JavaValue>& args) = 0;
    // Drops one reference; a released or null reference is ignored.
    virtual void Release(JavaRef ref) = 0;

    // Main thread. The local bridge unless replaced; SetCurrent(nullptr) restores it.
    static std::shared_ptr<AndroidBridge> Current();
    static void SetCurrent(std::shared_ptr<AndroidBridge> bridge);
};

class AndroidJavaObject;

namespace detail {
struct JavaHolder {
    std::shared_ptr<AndroidBridge> bridge;
    JavaRef ref;
    JavaHolder(std::shared_ptr<AndroidBridge> b, JavaRef r) : bridge(std::move(b)), ref(r) {}
    ~JavaHolder() {
        if (ref && bridge) bridge->Release(ref);
    }
    JavaHolder(const JavaHolder&) = delete;
    JavaHolder& operator=(const JavaHolder&) = delete;
};
JavaValue ToJava(const AndroidJavaObject& o);
inline JavaValue ToJava(const char* s) { return std::string(s); }
inline JavaValue ToJava(std::string s) { return s; }
inline JavaValue ToJava(bool b) { return b; }
inline JavaValue ToJava(int32_t i) { return i; }
inline JavaValue ToJava(int64_t i) { return i; }
inline JavaValue ToJava(std::vector<std::string> v) { return v; }
inline JavaValue ToJava(JavaRef r) { return r; }
}  // namespace detail

// An owned reference to a Java object, released when the last copy goes.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    template <class... A>
    explicit AndroidJavaObject(const std::string& className, A&&... args)
        : AndroidJavaObject(Adopt(AndroidBridge::Current(),
                                  AndroidBridge::Current()->NewObject(className, {detail::ToJava(std::forward<A>(args))...}))) {}
    static AndroidJavaObject Adopt(std::shared_ptr<AndroidBridge> bridge, JavaRef ref);

    JavaRef ref() const { return m_holder ? m_holder->ref : JavaRef{}; }
    bool IsNull() const { return !ref(); }

    // R is a JavaValue alternative, or AndroidJavaObject for an object result. A result of
    // another type throws AndroidJavaException.
    template <class R = JavaValue, class... A>
    R Call(const std::string& method, A&&... args) const {
        return Result<R>(Bridge().Call(ref(), method, {detail::ToJava(std::forward<A>(args))...}));
    }
    template <class R = JavaValue>
    R Get(const std::string& field) const {
        return Result<R>(Bridge().Get(ref(), field));
    }

protected:
    AndroidBridge& Bridge() const;
    template <class R>
    R Result(JavaValue v) const {
        if constexpr (std::is_same_v<R, JavaValue>) {
            return v;
        } else if constexpr (std::is_same_v<R, AndroidJavaObject>) {
            if (std::holds_alternative<std::monostate>(v)) return AndroidJavaObject();
            if (auto* r = std::get_if<JavaRef>(&v)) return Adopt(m_holder->bridge, *r);
            throw AndroidJavaException("expected an object result");
        } else {
            if (auto* r = std::get_if<R>(&v)) return *r;
            throw AndroidJavaException("result of an unexpected type");
        }
    }
    std::shared_ptr<detail::JavaHolder> m_holder;
};

// An owned reference to a Java class, for its static fields and methods.
class AndroidJavaClass : public AndroidJavaObject {
public:
    explicit AndroidJavaClass(const std::string& className);

    template <class R = JavaValue, class... A>
    R CallStatic(const std::string& method, A&&... args) const {
        return Result<R>(Bridge().CallStatic(ref(), method, {detail::ToJava(std::forward<A>(args))...}));
    }
    template <class R = JavaValue>
    R GetStatic(const std::string& field) const {
        return Result<R>(Bridge().GetStatic(ref(), field));
    }
};

// The emulated Android: android.os.Build$VERSION, java.util.Locale, android.content.Intent,
// the player's activity, its package manager and package list.
class LocalAndroidBridge : public AndroidBridge {
public:
    // What an activity was asked to start: the chooser's target intent.
    struct StartedActivity {
        std::string action;
        std::string type;
        int32_t flags = 0;
        std::vector<std::pair<std::string, JavaValue>> extras;  // in putExtra order
        std::string chooserTitle;
        const JavaValue* Extra(const std::string& name) const;
    };

    LocalAndroidBridge();
    ~LocalAndroidBridge() override;

    JavaRef FindClass(const std::string& className) override;
    JavaRef NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(JavaRef cls, const std::string& field) override;
    JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue Get(JavaRef object, const std::string& field) override;
    JavaValue Call(JavaRef object, const std::string& method, const std::vector<JavaValue>& args) override;
    void Release(JavaRef ref) override;

    // The emulated device.
    std::string release;                      // Build.VERSION.RELEASE; the kernel release by default
    std::vector<std::string> installedPackages;  // none by default
    // Empty: the country of the environment's locale.
    std::string localeCountryOverride;
    bool useLocaleOverride = false;

    size_t liveReferences() const;

protected:
    // Desktop equivalent of starting a chooser: a plain-text send goes to the share service, a
    // mail to a mailto: link; anything else is logged.
    virtual void StartActivity(const StartedActivity& activity);
    struct Obj;
    std::string Describe(const JavaValue& v) const;
    std::string ClassOf(JavaRef ref) const;

private:
    std::shared_ptr<Obj> Lookup(JavaRef ref) const;
    JavaRef Hold(std::shared_ptr<Obj> obj);
    std::map<uint64_t, std::shared_ptr<Obj>> m_refs;
    uint64_t m_next = 1;
};

// Keeps a journal of every call in a readable form and the activities started, and starts
// nothing itself.
class RecordingAndroidBridge : public LocalAndroidBridge {
public:
    JavaRef FindClass(const std::string& className) override;
    JavaRef NewObject(const std::string& className, const std::vector<JavaValue>& args) override;
    JavaValue GetStatic(JavaRef cls, const std::string& field) override;
    JavaValue CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) override;
    JavaValue Get(JavaRef object, const std::string& field) override;
    JavaValue Call(JavaRef object, const std::string& method, const std::vector<JavaValue>& args) override;
    void Release(JavaRef ref) override;

    // Lines such as: new android.content.Intent()
    //                android.content.Intent.setAction("android.intent.action.SEND")
    //                static android.content.Intent.ACTION_SEND
    std::vector<std::string> journal;
    std::vector<StartedActivity> started;
    size_t releases = 0;

protected:
    void StartActivity(const StartedActivity& activity) override { started.push_back(activity); }

private:
    std::string Args(const std::vector<JavaValue>& args) const;
};

}  // namespace engine
