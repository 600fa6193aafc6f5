// The Android bridge: handles, the emulated classes and the recording journal.
#include "engine/services/AndroidBridge.h"

#include <sys/utsname.h>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/services/Share.h"

namespace engine {
namespace {

constexpr const char* kBuildVersion = "android.os.Build$VERSION";
constexpr const char* kLocale = "java.util.Locale";
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActivity = "android.app.Activity";
constexpr const char* kPackageManager = "android.content.pm.PackageManager";
// Like the activity, package manager and package entry, a list cannot be had from FindClass; it
// exists only as the result of another call.
constexpr const char* kList = "java.util.List";
constexpr const char* kPackageInfo = "android.content.pm.PackageInfo";

// Used at both ends: GetStatic hands these strings to the caller, and StartActivity compares the
// intent's contents with them.
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr const char* kExtraEmail = "android.intent.extra.EMAIL";
constexpr const char* kExtraSubject = "android.intent.extra.SUBJECT";
constexpr int32_t kFlagGrantReadUriPermission = 1;

// Empty until the first Current() and again after SetCurrent(nullptr); the next Current() then
// creates a new local bridge with default settings, not the earlier one.
std::shared_ptr<AndroidBridge>& Slot() {
    static std::shared_ptr<AndroidBridge> bridge;
    return bridge;
}

std::string KernelRelease() {
    utsname u{};
    if (uname(&u) != 0) return "";
    return u.release;
}

// Being noreturn, it can end a function that has a result without a return statement after it.
[[noreturn]] void NoSuch(const std::string& what) { throw AndroidJavaException(what); }

// Reads a string argument, turning a missing or differently typed one into the error for a method
// with no such signature. The reference points into args and lives no longer than they do.
const std::string& Text(const std::vector<JavaValue>& args, size_t i, const std::string& method) {
    if (i >= args.size() || !std::holds_alternative<std::string>(args[i])) NoSuch("NoSuchMethodError: " + method);
    return std::get<std::string>(args[i]);
}

}  // namespace

// One struct serves every emulated kind, with className telling which fields matter. isClass
// separates the class Intent from an intent, as both carry the same name, and a non-null target
// marks an intent as a chooser.
struct LocalAndroidBridge::Obj {
    bool isClass = false;
    std::string className;
    // Intents.
    std::string action, type;
    int32_t flags = 0;
    std::vector<std::pair<std::string, JavaValue>> extras;
    // Choosers: the intent they wrap.
    std::shared_ptr<Obj> target;
    std::string title;
    // Package lists and package entries.
    std::vector<std::string> items;
    std::string packageName;
};

std::shared_ptr<AndroidBridge> AndroidBridge::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalAndroidBridge>();
    return slot;
}

void AndroidBridge::SetCurrent(std::shared_ptr<AndroidBridge> bridge) { Slot() = std::move(bridge); }

// A null object becomes a JavaRef of 0, not the empty alternative, so a journal shows it as
// <null>.
JavaValue detail::ToJava(const AndroidJavaObject& o) { return o.ref(); }

// A null reference gets no holder, so IsNull() is true and a later call through the object throws
// in Bridge(). Otherwise the holder takes over the reference and releases it through the bridge
// passed in, even if SetCurrent has since installed another.
AndroidJavaObject AndroidJavaObject::Adopt(std::shared_ptr<AndroidBridge> bridge, JavaRef ref) {
    AndroidJavaObject o;
    if (ref) o.m_holder = std::make_shared<detail::JavaHolder>(std::move(bridge), ref);
    return o;
}

AndroidBridge& AndroidJavaObject::Bridge() const {
    if (!m_holder) throw AndroidJavaException("NullPointerException: call on a null Java reference");
    return *m_holder->bridge;
}

AndroidJavaClass::AndroidJavaClass(const std::string& className) {
    auto bridge = AndroidBridge::Current();
    // Must come before the move below, which leaves the local bridge pointer empty.
    const JavaRef ref = bridge->FindClass(className);
    m_holder = std::make_shared<detail::JavaHolder>(std::move(bridge), ref);
}

// The pointer leads into extras and is valid only while that vector is unchanged; null means no
// such extra.
const JavaValue* LocalAndroidBridge::StartedActivity::Extra(const std::string& name) const {
    for (const auto& [key, value] : extras)
        if (key == name) return &value;
    return nullptr;
}

LocalAndroidBridge::LocalAndroidBridge() : release(KernelRelease()) {}
LocalAndroidBridge::~LocalAndroidBridge() = default;

// Counts references, not objects: a new intent followed by setAction gives 2, because the setter's
// result is a second reference to the same intent.
size_t LocalAndroidBridge::liveReferences() const { return m_refs.size(); }

// Ids start at 1 and are not reused, so 0 stays free for null and a released id cannot come to
// mean another object. Each call adds a reference that needs its own Release, even for an object
// already held.
JavaRef LocalAndroidBridge::Hold(std::shared_ptr<Obj> obj) {
    const JavaRef ref{m_next++};
    m_refs[ref.id] = std::move(obj);
    return ref;
}

// Returns a shared pointer, so the object stays alive for the caller even if its reference is
// released meanwhile.
std::shared_ptr<LocalAndroidBridge::Obj> LocalAndroidBridge::Lookup(JavaRef ref) const {
    auto it = m_refs.find(ref.id);
    if (it == m_refs.end()) throw AndroidJavaException("NullPointerException: no such Java reference");
    return it->second;
}

// Unlike Lookup it does not throw on an unknown reference, so the recording bridge can note a bad
// call before the call itself fails.
std::string LocalAndroidBridge::ClassOf(JavaRef ref) const {
    auto it = m_refs.find(ref.id);
    return it == m_refs.end() ? "null" : it->second->className;
}

// Writes a value so that its type shows: int32_t 7 is 7, int64_t 7 is 7L, text is quoted, a string
// array is ["a", "b"] and a reference is its class, as in <java.util.Locale>. Quotes inside text
// are not escaped.
std::string LocalAndroidBridge::Describe(const JavaValue& v) const {
    struct Visitor {
        const LocalAndroidBridge& self;
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int32_t i) const { return std::to_string(i); }
        std::string operator()(int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const std::vector<std::string>& a) const {
            std::string out = "[";
            for (size_t i = 0; i < a.size(); ++i) out += (i ? ", \"" : "\"") + a[i] + "\"";
            return out + "]";
        }
        std::string operator()(JavaRef r) const { return "<" + self.ClassOf(r) + ">"; }
    };
    return std::visit(Visitor{*this}, v);
}

JavaRef LocalAndroidBridge::FindClass(const std::string& className) {
    // Only these four classes can be found by name. Each lookup creates a separate class object
    // and reference, even for the same name.
    for (const char* known : {kBuildVersion, kLocale, kIntent, AndroidBridge::kPlayerClass}) {
        if (className != known) continue;
        auto cls = std::make_shared<Obj>();
        cls->isClass = true;
        cls->className = className;
        return Hold(std::move(cls));
    }
    NoSuch("ClassNotFoundException: " + className);
}

JavaRef LocalAndroidBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
    if (className != kIntent || !args.empty()) NoSuch("NoSuchMethodError: constructor of " + className);
    auto intent = std::make_shared<Obj>();
    intent->className = kIntent;
    return Hold(std::move(intent));
}

// Instances are refused first, since an intent has the same className as its class and would
// otherwise answer for static fields.
JavaValue LocalAndroidBridge::GetStatic(JavaRef cls, const std::string& field) {
    const auto c = Lookup(cls);
    if (!c->isClass) NoSuch("NoSuchFieldError: " + field);
    if (c->className == kBuildVersion && field == "RELEASE") return release;
    if (c->className == kIntent) {
        if (field == "FLAG_GRANT_READ_URI_PERMISSION") return kFlagGrantReadUriPermission;
        if (field == "ACTION_SEND") return std::string(kActionSend);
        if (field == "EXTRA_TEXT") return std::string(kExtraText);
        if (field == "EXTRA_EMAIL") return std::string(kExtraEmail);
        if (field == "EXTRA_SUBJECT") return std::string(kExtraSubject);
    }
    if (c->className == AndroidBridge::kPlayerClass && field == "currentActivity") {
        // Each read makes a new activity object. That is enough because an activity holds no state
        // here; Call looks only at its class name.
        auto activity = std::make_shared<Obj>();
        activity->className = kActivity;
        return Hold(std::move(activity));
    }
    NoSuch("NoSuchFieldError: " + c->className + "." + field);
}

JavaValue LocalAndroidBridge::CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) {
    const auto c = Lookup(cls);
    if (!c->isClass) NoSuch("NoSuchMethodError: " + method);
    if (c->className == kLocale && method == "getDefault" && args.empty()) {
        auto locale = std::make_shared<Obj>();
        locale->className = kLocale;
        return Hold(std::move(locale));
    }
    if (c->className == kIntent && method == "createChooser" && args.size() == 2 &&
        std::holds_alternative<JavaRef>(args[0])) {
        auto chooser = std::make_shared<Obj>();
        chooser->className = kIntent;
        // Shares the wrapped intent instead of copying it, so the caller may release its own
        // reference, and changes made to the intent before startActivity still count.
        chooser->target = Lookup(std::get<JavaRef>(args[0]));
        // Throws if the title is not text; nothing has been held yet, so no reference is left
        // behind.
        chooser->title = Text(args, 1, method);
        return Hold(std::move(chooser));
    }
    NoSuch("NoSuchMethodError: " + c->className + "." + method);
}

JavaValue LocalAndroidBridge::Get(JavaRef object, const std::string& field) {
    const auto o = Lookup(object);
    if (o->className == kPackageInfo && field == "packageName") return o->packageName;
    NoSuch("NoSuchFieldError: " + o->className + "." + field);
}

// Dispatches on class name, method name and, for most methods, the number and types of the
// arguments. Whatever matches no branch falls through to the NoSuchMethodError at the end, so a
// wrong argument type reads as a missing method.
JavaValue LocalAndroidBridge::Call(JavaRef object, const std::string& method, const std::vector<JavaValue>& args) {
    const auto o = Lookup(object);
    if (o->isClass) NoSuch("NoSuchMethodError: " + method);
    const std::string& cls = o->className;
    if (cls == kLocale && method == "getCountry") {
        return useLocaleOverride ? localeCountryOverride : Application::localeCountry();
    }
    // Choosers are intents by class name but are kept out of the setters, so calling setAction on
    // one ends in NoSuchMethodError.
    if (cls == kIntent && !o->target) {
        // Each setter hands back the intent itself, as Java's builders do.
        if (method == "addFlags" && args.size() == 1 && std::holds_alternative<int32_t>(args[0])) {
            // Flags accumulate: adding 1 and then 2 gives 3, and adding 1 again changes nothing.
            o->flags |= std::get<int32_t>(args[0]);
            return Hold(o);
        }
        if (method == "setAction") {
            o->action = Text(args, 0, method);
            return Hold(o);
        }
        if (method == "setType") {
            o->type = Text(args, 0, method);
            return Hold(o);
        }
        if (method == "putExtra" && args.size() == 2) {
            o->extras.emplace_back(Text(args, 0, method), args[1]);
            return Hold(o);
        }
    }
    if (cls == kActivity && method == "startActivity" && args.size() == 1 && std::holds_alternative<JavaRef>(args[0])) {
        const auto intent = Lookup(std::get<JavaRef>(args[0]));
        // A chooser is unwrapped to the intent it carries and contributes only its title; a bare
        // intent is sent as it is with an empty title.
        const auto& sent = intent->target ? intent->target : intent;
        StartedActivity started{sent->action, sent->type, sent->flags, sent->extras, intent->target ? intent->title : ""};
        // Virtual, so the recording bridge receives the activity here and stores it in place of
        // starting it.
        StartActivity(started);
        // The empty value stands for Java's void result.
        return {};
    }
    if (cls == kActivity && method == "getPackageManager" && args.empty()) {
        auto pm = std::make_shared<Obj>();
        pm->className = kPackageManager;
        return Hold(std::move(pm));
    }
    // The single argument, the query flags in Android, is accepted with any type and has no
    // effect.
    if (cls == kPackageManager && method == "getInstalledPackages" && args.size() == 1) {
        auto list = std::make_shared<Obj>();
        list->className = kList;
        // A copy, so later changes to installedPackages do not alter a list already handed out.
        list->items = installedPackages;
        return Hold(std::move(list));
    }
    // Cast to int32_t because Result<int32_t> accepts exactly that alternative of JavaValue.
    if (cls == kList && method == "size" && args.empty()) return static_cast<int32_t>(o->items.size());
    if (cls == kList && method == "get" && args.size() == 1 && std::holds_alternative<int32_t>(args[0])) {
        const int32_t i = std::get<int32_t>(args[0]);
        // With two packages, 0 and 1 are valid while -1 and 2 throw.
        if (i < 0 || static_cast<size_t>(i) >= o->items.size()) NoSuch("IndexOutOfBoundsException: " + std::to_string(i));
        auto info = std::make_shared<Obj>();
        info->className = kPackageInfo;
        info->packageName = o->items[static_cast<size_t>(i)];
        return Hold(std::move(info));
    }
    NoSuch("NoSuchMethodError: " + cls + "." + method);
}

// Erasing an unknown id does nothing, which makes a second release or a null one harmless. The
// object itself goes with its last reference, unless a chooser still has it as target.
void LocalAndroidBridge::Release(JavaRef ref) { m_refs.erase(ref.id); }

void LocalAndroidBridge::StartActivity(const StartedActivity& activity) {
    // A missing extra and one that is not text both read as an empty string.
    auto text = [&](const char* name) -> std::string {
        const JavaValue* v = activity.Extra(name);
        return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : "";
    };
    // The MIME type decides between sharing and mail, as both arrive with the same action.
    if (activity.action == kActionSend && activity.type == "text/plain") {
        ShareRequest request;
        request.text = text(kExtraText);
        request.title = activity.chooserTitle;
        ShareService::Current()->Share(request);
        return;
    }
    if (activity.action == kActionSend && activity.type == "message/rfc822") {
        std::vector<std::string> to;
        // Recipients must come as a string array; with a single string the list stays empty and
        // the composer opens without a recipient.
        if (const JavaValue* v = activity.Extra(kExtraEmail); v && std::holds_alternative<std::vector<std::string>>(*v))
            to = std::get<std::vector<std::string>>(*v);
        OpenMailComposer(to, text(kExtraSubject), text(kExtraText));
        return;
    }
    Log::Info("Android bridge: no desktop equivalent for the activity " + activity.action);
}

std::string RecordingAndroidBridge::Args(const std::vector<JavaValue>& args) const {
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + Describe(args[i]);
    return out;
}

// As in the other overrides, the journal line is written before the base class runs, so a call
// that throws is recorded too.
JavaRef RecordingAndroidBridge::FindClass(const std::string& className) {
    journal.push_back("class " + className);
    return LocalAndroidBridge::FindClass(className);
}

JavaRef RecordingAndroidBridge::NewObject(const std::string& className, const std::vector<JavaValue>& args) {
    journal.push_back("new " + className + "(" + Args(args) + ")");
    return LocalAndroidBridge::NewObject(className, args);
}

JavaValue RecordingAndroidBridge::GetStatic(JavaRef cls, const std::string& field) {
    journal.push_back("static " + ClassOf(cls) + "." + field);
    return LocalAndroidBridge::GetStatic(cls, field);
}

JavaValue RecordingAndroidBridge::CallStatic(JavaRef cls, const std::string& method, const std::vector<JavaValue>& args) {
    journal.push_back("static " + ClassOf(cls) + "." + method + "(" + Args(args) + ")");
    return LocalAndroidBridge::CallStatic(cls, method, args);
}

JavaValue RecordingAndroidBridge::Get(JavaRef object, const std::string& field) {
    journal.push_back(ClassOf(object) + "." + field);
    return LocalAndroidBridge::Get(object, field);
}

JavaValue RecordingAndroidBridge::Call(JavaRef object, const std::string& method, const std::vector<JavaValue>& args) {
    // The class name is read before the call, and an unknown reference is written as null, for
    // example null.getCountry().
    journal.push_back(ClassOf(object) + "." + method + "(" + Args(args) + ")");
    return LocalAndroidBridge::Call(object, method, args);
}

void RecordingAndroidBridge::Release(JavaRef ref) {
    // Counts every non-null release, including one for a reference already gone, so the total can
    // exceed the number of references handed out.
    if (ref) ++releases;
    LocalAndroidBridge::Release(ref);
}

}  // namespace engine
