/*
 * Runs the calls that AndroidJavaObject's templates box up. Invoke journals the call, finds the
 * method by name in the instance's table and returns its boxed result, which the template then
 * unboxes. Null targets and unknown names become AndroidJavaException with the matching Java error
 * name.
 */
#include "engine/sdk/AndroidJavaObject.h"

#include "engine/Format.h"
#include "engine/sdk/SdkJournal.h"

namespace engine::sdk {

namespace {
// Keeps what follows the last dot: "android.widget.Toast" gives "Toast", and a name without a dot
// is returned whole.
std::string SimpleName(const std::string& className) {
    auto dot = className.rfind('.');
    return dot == std::string::npos ? className : className.substr(dot + 1);
}
}  // namespace

std::string AndroidJavaObject::GetClassName() const {
    return instance_ ? instance_->className : "";
}

namespace java {

std::string Describe(const JavaValue& v) {
    struct {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return engine::Text(b); }
        std::string operator()(int i) const { return engine::Text(i); }
        std::string operator()(std::int64_t i) const { return engine::Text(i); }
        std::string operator()(float f) const { return engine::Text(f); }
        std::string operator()(double d) const { return engine::Text(d); }
        // Quotes set the string "1" apart from the number 1 in the journal.
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(const AndroidJavaObject& o) const {
            return o.IsNull() ? "null" : "<" + SimpleName(o.GetClassName()) + ">";
        }
    } visitor;
    return std::visit(visitor, v);
}

JavaValue Invoke(const std::shared_ptr<JavaInstance>& target, const std::string& method,
                 std::vector<JavaValue> args) {
    if (!target) throw AndroidJavaException("java.lang.NullPointerException: " + method);
    std::string text = "Android." + SimpleName(target->className) + "." + method + "(";
    for (std::size_t i = 0; i < args.size(); ++i) text += (i ? ", " : "") + Describe(args[i]);
    // Recorded before the lookup, so a call to an unknown method still shows in the journal. A
    // null target throws earlier and leaves no entry.
    SdkJournal::Instance().Record(text + ")");
    auto it = target->methods.find(method);
    if (it == target->methods.end())
        throw AndroidJavaException("java.lang.NoSuchMethodError: " + target->className + "." + method);
    return it->second(args);
}

// Unlike Invoke, a field read leaves no journal entry. The stored function runs on every read, so
// the value may differ between reads.
JavaValue ReadField(const std::shared_ptr<JavaInstance>& target, const std::string& field) {
    if (!target) throw AndroidJavaException("java.lang.NullPointerException: " + field);
    auto it = target->fields.find(field);
    if (it == target->fields.end())
        throw AndroidJavaException("java.lang.NoSuchFieldError: " + target->className + "." + field);
    return it->second();
}

}  // namespace java
}  // namespace engine::sdk
