// The command interpreter: one call is one command, "[request] path VERB [args]".
#include <unistd.h>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "fontisbase/HostCommandText.h"
#include "host_state.h"
#include "kestra/host_api.h"
#include "kestra/scene_printer.h"
#include "listed_secrets.h"
#include "scene_file_reading.h"

namespace kestra::host {

// A reply carries result 1 with an answer, or result 0 with a reason; run_command turns a failure
// with an empty reason into "refused".
CommandReply command_done(std::string answer) { return CommandReply{1, std::move(answer), ""}; }
CommandReply command_failed(std::string reason) { return CommandReply{0, "", std::move(reason)}; }
// The verbs argument is the ready-made list of verbs this path does take, such as "GET, SET",
// shown in brackets after the refused verb.
CommandReply verb_refused(const Command& c, const char* verbs) {
    return command_failed("verb " + quoted_text(c.verb) + " does not apply here (" + verbs + ")");
}

namespace {

bool is_integer(const std::string& t) { return fontis::isWholeNumberWord(t); }

// Takes the next blank-separated token; only blanks separate, so a line end
// inside a token stays part of it.
std::string token(const std::string& s, size_t& pos) {
    while (pos < s.size() && s[pos] == ' ') ++pos;
    // With "  Show rest" and pos 0, the blanks are skipped to start 2 and pos stops on the blank
    // at 6, so the token is "Show" and the caller's pos sits on the separator, not past it.
    size_t start = pos;
    while (pos < s.size() && s[pos] != ' ') ++pos;
    return s.substr(start, pos - start);
}

// Copies the reader's fields into c even when readHostCommand fails, so run_command can still log
// the text and request; the other fields mean something only when this returns true.
bool parse(const std::string& text, Command& c) {
    fontis::HostCommandText read;
    const bool ok = fontis::readHostCommand(text, read);
    c.text = text;
    c.has_request = read.has_request;
    c.request = read.request;
    c.path = std::move(read.path);
    c.members = std::move(read.members);
    c.verb = std::move(read.verb);
    c.args = std::move(read.args);
    return ok;
}

std::string host_name() {
    if (!state().host_name.empty()) return state().host_name;
    // The buffer is zeroed and gethostname gets one byte less than its size, so the name stays
    // terminated if it is cut short; an error or an empty name answers "localhost".
    char buf[256] = {0};
    if (gethostname(buf, sizeof buf - 1) != 0 || !buf[0]) return "localhost";
    return buf;
}

Id parse_object(const std::string& member) {
    // Only "#" followed by a whole number passes; the number must also lie between 1 and
    // 0xFFFFFFFE and be valid in the state, so "#5" gives 5 only if object 5 exists, and "#0" or
    // "5" give kNone.
    if (member.size() < 2 || member[0] != '#' || !is_integer(member.substr(1))) return kNone;
    long long n = std::strtoll(member.c_str() + 1, nullptr, 10);
    if (n <= 0 || n > 0xFFFFFFFEll) return kNone;
    return state().valid(Id(n)) ? Id(n) : kNone;
}

// Why parse_object found nothing.
std::string no_object(const std::string& member) {
    // Repeats parse_object's shape test so the reason tells a malformed member apart from a
    // well-formed id that no object has.
    if (member.size() < 2 || member[0] != '#' || !is_integer(member.substr(1)))
        return quoted_text(member) + " is no object id (\"#\" and a number)";
    return "no object " + member;
}

// "#5" and what it is: "container #5 \"Board/Score\"", "scene #1 \"Show\"".
std::string object_text(Id id) {
    State& s = state();
    const std::string number = "#" + std::to_string(int32_t(id));
    // Containers are tried before scenes; an id that is neither is shown as the bare number.
    if (s.container(id)) return "container " + number + " " + quoted_text(container_path(id));
    if (const Scene* sc = s.scene(id)) return "scene " + number + " " + quoted_text(sc->name);
    return number;
}

// "plug-in \"FeedText\" has no parameter \"foo\"; its parameters: FieldName, ..."
std::string no_parameter(const std::string& owner, const PluginClass& cls, const std::string& name) {
    std::string names;
    // UserData parameters are left out of the listed names; with nothing left the list reads
    // "none".
    for (const ParamDef& p : cls.params)
        if (p.kind != ParamKind::UserData) names += (names.empty() ? "" : ", ") + p.name;
    return owner + " has no parameter " + quoted_text(name) + "; its parameters: " + (names.empty() ? "none" : names);
}

// A SET of a plug-in's parameter: refused with the reason when the text is no
// value of its kind or lies outside its limits (the editor would clamp it, and
// a sender would never learn that its number was not taken).
CommandReply set_parameter(Instance& inst, const ParamDef& p, const std::string& text) {
    // Every check runs before set_param_by_command, so a refused value never reaches the instance.
    if (p.kind == ParamKind::PushButton)
        return command_failed(quoted_text(p.name) + " is a push button: INVOKE presses it");
    std::string why;
    if (!param_value_fits(p, text, &why)) return command_failed("value refused: " + why);
    if (const std::string outside = scene_file::outside_limits(p, text); !outside.empty())
        return command_failed("value refused: " + outside);
    if (!set_param_by_command(inst, p, text, &why)) return command_failed(why);
    return command_done();
}

CommandReply get_parameter(const Instance& inst, const ParamDef& p) {
    if (p.kind == ParamKind::PushButton)
        return command_failed(quoted_text(p.name) + " is a push button: it has no value");
    return command_done(param_text(inst, p));
}

// What the stored values may take together (paths and texts): senders on the
// network reach them with host commands.
constexpr size_t kStoredBytes = 4u << 20;

// Keeps plain text per full path: SET replaces, GET of a path never set answers an empty text
// rather than failing, and INVOKE is taken without effect. Each entry counts its path length plus
// its value length against kStoredBytes, which is 4u << 20, or 4194304 bytes.
CommandReply stored(const Command& c) {
    State& s = state();
    if (c.verb == "SET") {
        auto it = s.stored_values.find(c.path);
        const size_t old = it == s.stored_values.end() ? 0 : it->first.size() + it->second.size();
        const size_t wanted = c.path.size() + c.args.size();
        // A replaced entry gives back its own bytes: with 4194300 bytes held, replacing a 10-byte
        // entry by a 14-byte one reaches exactly 4194304 and is taken, one byte more is refused.
        // stored_bytes must stay the sum of all entries for this unsigned subtraction not to wrap.
        if (s.stored_bytes - old + wanted > kStoredBytes) {
            const std::string why = "stored values would take more than " + std::to_string(kStoredBytes) + " bytes";
            // Only the first 80 characters of the path go to the log, so a refused long path
            // writes a bounded line.
            std::fprintf(stderr, "kestra-host: %s SET refused: %s\n", quoted_text(c.path.substr(0, 80)).c_str(),
                         why.c_str());
            return command_failed(why);
        }
        s.stored_bytes = s.stored_bytes - old + wanted;
        s.stored_values[c.path] = c.args;
        return command_done();
    }
    if (c.verb == "GET") {
        auto it = s.stored_values.find(c.path);
        return command_done(it == s.stored_values.end() ? "" : it->second);
    }
    if (c.verb == "INVOKE") return command_done();
    return verb_refused(c, "GET, SET, INVOKE");
}

Instance* function_on(Id object, const std::string& plugin) {
    // For an id that is neither a container nor a scene, or an object without that plug-in, f
    // stays kNone.
    kestra_id f = kNone;
    if (state().container(object))
        _api__container_get_function(object, &f, plugin.c_str());
    else if (state().scene(object))
        _api__get_scene_function(object, &f, plugin.c_str());
    return state().instance(f);
}

CommandReply function_command(Id object, const Command& c) {
    // Checked in order: a four-member path, an object that is a container or scene, a function of
    // that plug-in, a loaded class, then a parameter of that class; the first failure gives the
    // reason.
    if (c.members.size() != 4) return command_failed("a function's parameter is named #id*FUNCTION*Plugin*Parameter");
    if (!state().container(object) && !state().scene(object))
        return command_failed("#" + std::to_string(int32_t(object)) + " is no container or scene");
    Instance* inst = function_on(object, c.members[2]);
    if (!inst) return command_failed("no function " + quoted_text(c.members[2]) + " on " + object_text(object));
    // Without a class there is no parameter table to look the name up in.
    if (!inst->cls) return command_failed("no loaded module registered the plug-in " + quoted_text(c.members[2]));
    const ParamDef* p = inst->cls->find(c.members[3]);
    if (!p) return command_failed(no_parameter("plug-in " + quoted_text(inst->cls->name), *inst->cls, c.members[3]));
    if (c.verb == "GET") return get_parameter(*inst, *p);
    if (c.verb == "SET") return set_parameter(*inst, *p, c.args);
    // INVOKE presses a push button by running its action on the instance; other kinds have no
    // action to run.
    if (c.verb == "INVOKE") {
        if (p->kind != ParamKind::PushButton)
            return command_failed(quoted_text(p->name) + " is no push button to INVOKE");
        call_exec_action(*inst, p->action);
        return command_done();
    }
    return verb_refused(c, "GET, SET, INVOKE");
}

CommandReply geometry_command(Id object, const Command& c) {
    State& s = state();
    // The id may be a geometry itself or a container, whose geometry, its own or one it shares, is
    // then used.
    Geometry* g = s.geometry(object);
    if (!g)
        if (Container* ct = s.container(object)) g = s.geometry(ct->geometry);
    // A two-member path "#id*GEOM" is a stored value and is handled before any geometry is
    // required, so it works even where #id has none.
    if (c.members.size() == 2) return stored(c);  // "#id*GEOM SET GEOM*..."
    if (!g)
        return command_failed(s.container(object)
                                  ? object_text(object) + " has no geometry"
                                  : "#" + std::to_string(int32_t(object)) + " is no container or geometry");
    if (c.members.size() != 3) return command_failed("a geometry's parameter is named #id*GEOM*Parameter");
    const std::string& name = c.members[2];
    const std::string owner = "geometry " + quoted_text(g->type);
    // A geometry backed by a plug-in instance takes its parameters from the plug-in's class, like
    // a function, but offers no INVOKE.
    if (Instance* inst = s.instance(g->instance)) {
        if (!inst->cls) return command_failed("no loaded module registered the plug-in " + quoted_text(g->type));
        const ParamDef* p = inst->cls->find(name);
        if (!p) return command_failed(no_parameter(owner, *inst->cls, name));
        if (c.verb == "GET") return get_parameter(*inst, *p);
        if (c.verb == "SET") return set_parameter(*inst, *p, c.args);
        return verb_refused(c, "GET, SET");
    }
    // A built-in geometry whose class the host knows has only its parameters;
    // other built-in types keep any name.
    const PluginClass* known = builtin_geometry_class(g->type);
    if (known && !known->find(name)) return command_failed(no_parameter(owner, *known, name));
    if (c.verb == "SET") {
        // set_geometry_value refuses a write that would take the geometry's parameters past
        // kGeometryParamBytes; only a taken write is reported to changed.
        if (!set_geometry_value(*g, name, c.args, kGeometryParamBytes))
            return command_failed(owner + ": its parameters would take more than " +
                                  std::to_string(kGeometryParamBytes) + " bytes");
        state().changed(g->id);
        return command_done();
    }
    if (c.verb == "GET") {
        // Unlike stored values, a name never set fails here instead of answering an empty text.
        auto it = g->params.find(name);
        return it == g->params.end() ? command_failed(owner + " holds no value " + quoted_text(name) + " yet")
                                     : command_done(it->second);
    }
    return verb_refused(c, "GET, SET");
}

CommandReply screen_command(Id object, const Command& c) {
    // Only SCREEN_POSITION and SCREEN_SIZE are modelled, as two floats on the container; other
    // kinds go to the stored values, but only once the object is known as a container.
    Container* ct = state().container(object);
    if (!ct) return command_failed("#" + std::to_string(int32_t(object)) + " is no container");
    if (c.members.size() != 3) return command_failed("a transformation is named #id*TRANSFORMATION*Kind");
    float* v = c.members[2] == "SCREEN_POSITION" ? ct->screen_position
               : c.members[2] == "SCREEN_SIZE"   ? ct->screen_size
                                                 : nullptr;
    if (!v) return stored(c);
    if (c.verb == "GET") {
        char buf[64];
        // Both numbers are written in %g form, so a position of 1.5 and 2 reads "1.5 2".
        std::snprintf(buf, sizeof buf, "%g %g", double(v[0]), double(v[1]));
        return command_done(buf);
    }
    if (c.verb == "SET") {
        float x, y;
        // Both numbers must parse before either is written; text after the second number is
        // ignored, so "3 4 x" sets 3 and 4.
        if (std::sscanf(c.args.c_str(), "%f %f", &x, &y) != 2) return command_failed("SET takes two numbers, x and y");
        v[0] = x;
        v[1] = y;
        return command_done();
    }
    return verb_refused(c, "GET, SET");
}

// The first blank-separated word of the arguments names a script in the state's table; the text
// the script returns becomes the answer.
CommandReply script_command(const Command& c) {
    size_t pos = 0;
    std::string name = token(c.args, pos);
    auto it = state().scripts.find(name);
    if (it == state().scripts.end()) return command_failed("no script " + quoted_text(name));
    // pos stops on the blank after the name and pos + 1 skips exactly that blank: "clock  12" runs
    // clock with " 12", and "clock" alone runs it with an empty text.
    std::string rest = pos < c.args.size() ? c.args.substr(pos + 1) : "";
    return command_done(it->second(rest));
}

// The three drop verbs share this lookup: an exact (x, y) entry first, then the default pick, and
// failure when neither exists. A found object answers "#id depth", for instance "#7 0.25".
CommandReply pick_command(const Command& c) {
    int x, y;
    if (std::sscanf(c.args.c_str(), "%d %d", &x, &y) != 2)
        return command_failed(c.verb + " takes two whole numbers, x and y");
    State& s = state();
    auto it = s.picks.find({x, y});
    const State::Pick* pick = it != s.picks.end() ? &it->second : (s.default_pick ? &*s.default_pick : nullptr);
    if (!pick) return command_failed("nothing to pick at " + std::to_string(x) + " " + std::to_string(y));
    // Nothing under the mouse: the renderer answers without an object.
    if (pick->id == kNone) return command_done("none");
    char buf[64];
    std::snprintf(buf, sizeof buf, "#%d %g", int32_t(pick->id), double(pick->depth));
    return command_done(buf);
}

// Object members the host accepts and keeps as text without a model of its own.
const std::set<std::string> kStoredMembers = {"VIEWPORT_MASK", "STAGE",   "SHADER", "IMAGE", "SCRIPT",
                                              "MATERIAL",      "TEXTURE", "ALPHA",  "KEY",   "TRANSFORMATION"};

CommandReply builtin(const Command& c) {
    State& s = state();
    // GET_OBJECT resolves any path: a layer name first, then "#id", then a container name searched
    // in the current scene before the others.
    if (c.verb == "GET_OBJECT") {
        auto layer = s.layers.find(c.path);
        Id id = layer != s.layers.end() ? layer->second
                : c.path[0] == '#'      ? parse_object(c.path)
                                        : find_container_by_name(c.path, s.current().scene);
        if (id == kNone)
            return command_failed(c.path[0] == '#' ? no_object(c.path) : "no object named " + quoted_text(c.path));
        return command_done("#" + std::to_string(id));
    }
    // The answer has two lines: the host name, then the state's address after "IP : ".
    if (c.path == "MAIN*ONAIR" && c.verb == "GET_INFO")
        return command_done("Hostname: " + host_name() + "\nIP : " + s.host_ip);
    if (c.path == "RENDERER" && (c.verb == "DROP" || c.verb == "DROPZ" || c.verb == "DROPINZ")) return pick_command(c);
    // Other RENDERER*... paths are stored values; a bare RENDERER with any other verb falls
    // through to the unknown-path failure.
    if (c.members[0] == "RENDERER" && c.members.size() > 1) return stored(c);
    // Beyond the cases above, the only accepted path without a leading "#" is a script instance
    // such as "Show*SCRIPT*INSTANCE*clock", kept as a stored value.
    if (c.members[0].empty() || c.members[0][0] != '#') {
        // "<scene path>*SCRIPT*INSTANCE*<name>"
        if (c.members.size() >= 4 && c.members[c.members.size() - 3] == "SCRIPT" &&
            c.members[c.members.size() - 2] == "INSTANCE")
            return stored(c);
        return command_failed("unknown path " + quoted_text(c.path) + ": paths begin with \"#\" and an object id");
    }
    Id object = parse_object(c.members[0]);
    if (object == kNone) return command_failed(no_object(c.members[0]));
    if (c.members.size() < 2)
        return command_failed("the path names an object but none of its members (FUNCTION, GEOM, ...)");
    const std::string& m = c.members[1];
    // The second member picks the model; SCRIPT runs a script only as a two-member INVOKE, and
    // every other SCRIPT path falls to the stored members.
    if (m == "FUNCTION") return function_command(object, c);
    if (m == "GEOM") return geometry_command(object, c);
    if (m == "TRANSFORMATION") return screen_command(object, c);
    if (m == "SCRIPT" && c.members.size() == 2 && c.verb == "INVOKE") return script_command(c);
    if (kStoredMembers.count(m)) return stored(c);
    return command_failed("the host knows no member " + quoted_text(m) + " of an object");
}

}  // namespace

// Parses first, then applies the test's failure rule, which can fail any text, parsed or not, then
// asks the registered handlers in order; the first that returns a reply wins, and builtin runs
// only when none did.
CommandReply run_command(const std::string& text) {
    State& s = state();
    Command c;
    CommandReply reply;
    bool parsed = parse(text, c);
    if (s.command_failure && s.command_failure(text)) {
        reply = command_failed("failed on purpose (the test's failure rule)");
    } else if (parsed) {
        bool handled = false;
        for (auto& handler : s.command_handlers)
            if (auto r = handler(c)) {
                reply = *r;
                handled = true;
                break;
            }
        if (!handled) reply = builtin(c);
    } else {
        reply = command_failed("not a command: [request] path VERB [arguments]");
    }
    // From here on, every failing reply carries a non-empty reason for the sender and the log.
    if (!reply.result && reply.reason.empty()) reply.reason = "refused";
    // Every command is logged, parsed or not; the verb is left empty for text that did not parse,
    // and the caller is the state's current instance.
    CommandRecord rec;
    rec.text = text;
    rec.has_request = c.has_request;
    rec.request = c.request;
    rec.result = reply.result;
    rec.answer = reply.answer;
    rec.verb = parsed ? c.verb : "";
    rec.reason = reply.reason;
    rec.caller = s.current().instance;
    // listed_command gets the last path member and the arguments only when the text parsed; its
    // results are what the log shows beside the raw text.
    ListedCommand shown = listed_command(text, parsed && !c.members.empty() ? c.members.back() : "",
                                         parsed ? c.args : "", rec.answer, rec.reason);
    rec.shown_text = std::move(shown.text);
    rec.shown_answer = std::move(shown.answer);
    rec.shown_reason = std::move(shown.reason);
    s.command_log.push_back(std::move(rec));
    return reply;
}

}  // namespace kestra::host

using namespace kestra::host;

extern "C" int32_t _api__kestra_send_command(const char* command, const char** answer) {
    State& s = state();
    s.record("_api__kestra_send_command", "%s", command ? command : "(null)");
    // A null command runs nothing and returns the result of an empty CommandReply{}.
    CommandReply r = command ? run_command(command) : CommandReply{};
    s.last_answer = r.answer;
    // The answer points into s.last_answer, so it stays valid only until the next command replaces
    // it.
    if (answer) *answer = s.last_answer.c_str();
    return r.result;
}
