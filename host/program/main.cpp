// kestra-host: runs a scene file with the plug-in modules in the stand-in
// host, lists the loadable plug-ins, and prints a plug-in's parameters.
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fontisbase/ShownText.h"
#include "input_script.h"
#include "kestra/plugin_abi.h"
#include "kestra/scene_printer.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::ParamDef;
using kestra::host::ParamKind;
using kestra::host::PluginClass;
using kestra::host::ScenePrinter;
using kestra::host::StandIn;

namespace {

// Exit codes of every command. kUsage is for a bad command line, with the help text printed after
// the message. kFailed is for a missing plug-in folder, an unreadable or bad input or scene file,
// an unknown plug-in, or an exception caught in main.
constexpr int kOk = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;

// Only on_signal sets this, on SIGINT or SIGTERM. The frame loop in run tests it before each
// frame, so Ctrl-C lets the current frame finish and the run still prints its "stopped after
// frame" line and unloads the scene. It is a volatile sig_atomic_t because it is written inside a
// signal handler.
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }

const char* kMainHelp =
    "usage: kestra-host COMMAND [options]\n"
    "\n"
    "Runs plug-in modules headless in the stand-in host.\n"
    "\n"
    "commands:\n"
    "  run SCENE.json   load the plug-ins and the scene, run frames, print what changes\n"
    "  plugins          list the loadable plug-ins\n"
    "  params PLUGIN    print a plug-in's registered parameters\n"
    "\n"
    "  --version        print the version\n"
    "\n"
    "Plug-ins are loaded from --plugins DIR, else from each folder of\n"
    "KESTRA_PLUGIN_PATH (':'-separated). 'kestra-host COMMAND --help' for more.\n";

const char* kRunHelp =
    "usage: kestra-host run SCENE.json [--frames N] [--fps F] [--changes-only] [--hidden] [--plugins DIR]\n"
    "                       [--input FILE]\n"
    "\n"
    "Loads the plug-in modules and the scene file, then runs the frame loop until\n"
    "N frames have run (default: until interrupted with Ctrl-C).\n"
    "\n"
    "First it lists the initial state of the scene after loading, one line per\n"
    "value, as frame 0 (\"[frame 0] Score: geometry TEXT.text: \"\"\"). Then it\n"
    "prints, per frame, the console output of the plug-ins, the commands they send\n"
    "and every change they make to the scene (frame, container path, what changed,\n"
    "old -> new): active flags, geometry values, function parameters,\n"
    "transformations, alpha, key, material and texture with its image.\n"
    "Parameters a plug-in keeps hidden (bookkeeping such as the pool plug-in's\n"
    "FrameNum) are left out unless --hidden is given.\n"
    "  --frames N       number of frames to run\n"
    "  --fps F          frames per second (default 25; 0 runs as fast as possible)\n"
    "  --changes-only   leave out the listing of the initial state at frame 0\n"
    "  --hidden         list the hidden parameters too\n"
    "  --plugins DIR    folder of the plug-in modules\n"
    "  --input FILE     mouse, key, pick and on-air events, each at the start of a\n"
    "                   frame (\"<frame> press 1\"; see host/README.md)\n"
    "\n"
    "KESTRA_HOST_CLOCK=\"START_MS\" or \"START_MS+STEP_MS\" pins the clock the plug-ins\n"
    "read at START_MS (milliseconds since 1970, UTC) and moves it on by STEP_MS\n"
    "(default 20) every frame, so that a run prints the same every time.\n";

const char* kPluginsHelp =
    "usage: kestra-host plugins [--plugins DIR]\n"
    "\n"
    "Lists the plug-ins of the loadable modules: name, type, folder, version, file.\n"
    "Modules that cannot be loaded are reported with the reason.\n";

const char* kParamsHelp =
    "usage: kestra-host params PLUGIN [--plugins DIR]\n"
    "\n"
    "Prints the parameters the plug-in registers, in order: host number, internal\n"
    "name (what a scene file uses), label, kind, default and limits.\n";

// frames stays -1 unless --frames is given, and -1 means run until stopped. An fps of 0 means no
// sleep between frames. positional collects the non-option arguments, and each command checks how
// many it got.
struct Options {
    std::vector<std::string> positional;
    std::string plugins;
    std::string input;
    long frames = -1;
    double fps = 25;
    bool changes_only = false;
    bool hidden = false;
    bool help = false;
};

// Accepts the text only if strtod used at least one character and stopped at the terminator. So
// "", "12x" and "3 " are rejected.
bool parse_number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0;
}

// Returns false with a message on a bad option.
bool parse_options(int argc, char** argv, int first, Options& o, std::string& error) {
    // Scanning starts at `first`, which main passes as 2 to skip the program and command names.
    // Options may come in any order, and a repeated option keeps its last value.
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option by advancing i, so the loop does not read it again
        // as an option. When the option is the last argument it sets the error and returns null.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--changes-only") {
            o.changes_only = true;
        } else if (a == "--hidden") {
            o.hidden = true;
        } else if (a == "--plugins") {
            const char* v = value("--plugins");
            if (!v) return false;
            o.plugins = v;
        } else if (a == "--input") {
            const char* v = value("--input");
            if (!v) return false;
            o.input = v;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            double n;
            if (!v) return false;
            // A whole, non-negative number is required. "3" gives 3.0, which equals
            // double(long(3.0)), so frames becomes 3. "2.5" gives long 2, and 2.0 differs from
            // 2.5, so it is rejected.
            if (!parse_number(v, n) || n < 0 || n != double(long(n))) {
                error = "--frames needs a whole number of frames, not \"" + std::string(v) + "\"";
                return false;
            }
            o.frames = long(n);
        } else if (a == "--fps") {
            const char* v = value("--fps");
            if (!v) return false;
            // 0 is allowed and means no pacing. Anything below 0 or above 1000 is rejected.
            if (!parse_number(v, o.fps) || o.fps < 0 || o.fps > 1000) {
                error = "--fps needs a number from 0 to 1000, not \"" + std::string(v) + "\"";
                return false;
            }
        } else if (a.size() > 1 && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else {
            o.positional.push_back(a);
        }
    }
    return true;
}

// Prints the message and then the command's help, both to standard error, and returns kUsage for
// main to exit with.
int usage_error(const std::string& message, const char* help) {
    std::cerr << "kestra-host: " << message << "\n\n" << help;
    return kUsage;
}

// While it lives, what the process writes to standard output goes to standard
// error: modules print banners as they load, and standard output is for the
// listings.
class OutputToStandardError {
public:
    // Both the C++ stream and the C stdio buffer are flushed before the swap, so text written
    // earlier still reaches the real standard output. If dup fails, saved_ stays negative, nothing
    // is redirected, and the destructor only flushes.
    OutputToStandardError() {
        std::cout.flush();
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        if (saved_ >= 0) dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    ~OutputToStandardError() {
        // Flushing before the restore makes banner text still held in the stdio buffer land on
        // standard error, not on the listing.
        std::fflush(stdout);
        if (saved_ < 0) return;
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }
    // Not copyable, so the saved descriptor is restored and closed exactly once.
    OutputToStandardError(const OutputToStandardError&) = delete;
    OutputToStandardError& operator=(const OutputToStandardError&) = delete;

private:
    int saved_ = -1;
};

// Loads the modules; false when there is no folder at all.
bool load_plugins(const Options& o, bool report) {
    StandIn& host = StandIn::get();
    // Only checks that a source is named. An environment variable that is set but empty passes
    // here.
    if (o.plugins.empty() && !std::getenv("KESTRA_PLUGIN_PATH")) {
        std::cerr << "kestra-host: no plug-in folder: use --plugins DIR or set KESTRA_PLUGIN_PATH\n";
        return false;
    }
    std::error_code ec;
    // Only --plugins is checked for being a directory, and the error_code overload keeps that
    // check from throwing. The KESTRA_PLUGIN_PATH folders are left to the host's loader.
    if (!o.plugins.empty() && !std::filesystem::is_directory(o.plugins, ec)) {
        std::cerr << "kestra-host: the plug-in folder " << o.plugins << " does not exist\n";
        return false;
    }
    std::vector<std::string> errors;
    {
        // The inner scope ends the redirection as soon as loading returns, so everything printed
        // afterwards goes to standard output again.
        OutputToStandardError banners;
        host.load_plugins(o.plugins, &errors);
    }
    // show_params passes false, so modules that failed to load stay silent there.
    if (report)
        for (const auto& e : errors) std::cerr << "kestra-host: skipped " << e << "\n";
    return true;
}

// Names of the loaded plug-ins joined with ", ". It returns "none" when nothing loaded, for the
// hints after an unknown plug-in name.
std::string known_plugins() {
    std::string out;
    for (const PluginClass* c : StandIn::get().plugins()) out += (out.empty() ? "" : ", ") + c->name;
    return out.empty() ? "none" : out;
}

// ---- run ----

int run(const Options& o) {
    if (o.positional.size() != 1) return usage_error("run needs one scene file", kRunHelp);
    if (!load_plugins(o, true)) return kFailed;
    StandIn& host = StandIn::get();
    host.record_calls(false);
    std::string error;
    std::vector<kestra::host::InputEvent> input;
    // The input script is read and parsed before the scene loads. A bad script therefore fails
    // with kFailed before any plug-in code runs for the scene.
    if (!o.input.empty()) {
        std::ifstream file(o.input, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), {});
        // The stream was only read through its buffer, so this test mainly catches a file that
        // could not be opened.
        if (!file) {
            std::cerr << "kestra-host: " << o.input << ": cannot be read\n";
            return kFailed;
        }
        if (!kestra::host::parse_input_script(text, input, error)) {
            std::cerr << "kestra-host: " << o.input << ": " << fontis::consoleText(error) << "\n";
            return kFailed;
        }
    }
    Id scene = host.load_scene_file(o.positional[0], &error);
    if (scene == kestra::host::kNone) {
        // The message quotes the file, which may hold any bytes.
        std::cerr << "kestra-host: " << fontis::consoleText(error) << "\n";
        // For an unknown plug-in name in the scene, the names that did load are listed as a hint.
        if (error.find("unknown plug-in") != std::string::npos)
            std::cerr << "kestra-host: loaded plug-ins: " << known_plugins() << "\n";
        // Pulls the plug-in name out of a message like "plug-in Score has no parameter X". end is
        // the position of " has no parameter ", and begin is the last "plug-in " before it. The
        // name starts 8 characters after begin (the length of "plug-in ") and runs to end, giving
        // "Score".
        const std::string no_param = " has no parameter ";
        size_t end = error.find(no_param), begin = error.rfind("plug-in ", end);
        if (end != std::string::npos && begin != std::string::npos) {
            std::string plugin = error.substr(begin + 8, end - begin - 8);
            std::cerr << "kestra-host: 'kestra-host params " << plugin << "' lists its parameters\n";
        }
        return kFailed;
    }
    // The scene being run is the one on air, on the render layer.
    host.set_on_air(true);
    host.set_layer("REND", scene);
    std::cout << "scene " << kestra::host::quoted_text(host.scene(scene)->name) << " loaded\n";
    // The printer is made after the scene is on air and on the layer. Per the help text, start
    // lists the frame 0 state unless --changes-only is given.
    ScenePrinter printer(scene, std::cout, {.changes_only = o.changes_only, .hidden = o.hidden});
    printer.start();
    // The handlers are installed only after loading, so Ctrl-C during loading still ends the
    // process the default way.
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    // One frame's time in seconds, for example 0.04 s at 25 fps. It is zero when fps is 0, and
    // then no sleeping is done.
    auto period = o.fps > 0 ? std::chrono::duration<double>(1.0 / o.fps) : std::chrono::duration<double>(0);
    auto next = std::chrono::steady_clock::now();
    // Frames count from 1. With --frames 3, frames 1, 2 and 3 run. With --frames 0, no frame runs.
    for (long frame = 1; !g_stop && (o.frames < 0 || frame <= o.frames); ++frame) {
        // Each frame scans the whole event list. Events for that frame are applied in script order
        // before the frame runs. Events whose frame is never reached are never applied.
        for (const auto& event : input)
            if (event.frame == frame) kestra::host::apply_input(host, event);
        host.run_frames(1);
        printer.frame(frame);
        // What was printed is let go: a run of days would keep every command.
        host.clear_logs();
        printer.logs_cleared();
        if (o.fps > 0) {
            // The deadline advances by a fixed period from the start, not from when the frame
            // ended. Time spent in frames does not add up as drift, and after a slow frame
            // sleep_until returns at once so later frames catch up.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }
    // Reports the host's own frame counter, which is also right after an interrupted run.
    std::cout << "stopped after frame " << host.frame_number() << "\n";
    host.unload_scene(scene);
    return kOk;
}

// ---- plugins, params ----

const char* type_name(int32_t type) {
    // Maps the ABI's type codes to the words used in the plug-in listing. Any other code prints as
    // "unknown".
    switch (type) {
        case KESTRA_PLUGIN_TYPE_GEOMETRY:
            return "geometry";
        case KESTRA_PLUGIN_TYPE_CONTAINER:
            return "container function";
        case KESTRA_PLUGIN_TYPE_SCENE:
            return "scene function";
        default:
            return "unknown";
    }
}

// Takes no positional argument. Each plug-in gets one line with fixed-width columns: name, type
// code with its word, folder, three-part version and module path.
int list_plugins(const Options& o) {
    if (!o.positional.empty()) return usage_error("plugins takes no arguments", kPluginsHelp);
    if (!load_plugins(o, true)) return kFailed;
    for (const PluginClass* c : StandIn::get().plugins()) {
        std::string type = "type " + std::to_string(c->type) + " (" + type_name(c->type) + ")";
        std::printf("%-24s %-29s folder %-8s version %d.%d.%d  %s\n", c->name.c_str(), type.c_str(), c->folder.c_str(),
                    c->version[0], c->version[1], c->version[2], c->module->path.c_str());
    }
    return kOk;
}

// Int, Bool, Radio and List defaults print as their integer, Float as %g, and Color as eight hex
// digits. Buttons and user data print blank. Every other kind prints its quoted text default.
std::string default_text(const ParamDef& p) {
    char buf[128];
    switch (p.kind) {
        case ParamKind::Int:
        case ParamKind::Bool:
            return std::to_string(p.int_default);
        case ParamKind::Float:
            std::snprintf(buf, sizeof buf, "%g", double(p.float_default));
            return buf;
        case ParamKind::Color:
            std::snprintf(buf, sizeof buf, "0x%08X", p.color_default);
            return buf;
        case ParamKind::Radio:
        case ParamKind::List:
            return std::to_string(p.int_default);
        case ParamKind::PushButton:
        case ParamKind::UserData:
            return "";
        default:
            return kestra::host::quoted_text(p.text_default);
    }
}

// Shows the limits per kind. For example, a String with max_length 20 that does not allow any
// character and has allowed "abc" prints "max length 20, characters abc". Radio and List entries
// print as "0=..., 1=..." in their order.
std::string limits_text(const ParamDef& p) {
    char buf[128];
    switch (p.kind) {
        case ParamKind::Int:
            std::snprintf(buf, sizeof buf, "%d..%d", p.int_min, p.int_max);
            return buf;
        case ParamKind::Float:
            std::snprintf(buf, sizeof buf, "%g..%g", double(p.float_min), double(p.float_max));
            return buf;
        case ParamKind::Radio:
        case ParamKind::List: {
            std::string out;
            for (size_t i = 0; i < p.entries.size(); ++i)
                out += (i ? ", " : "") + std::to_string(i) + "=" + kestra::host::quoted_text(p.entries[i]);
            return out;
        }
        case ParamKind::String:
            return "max length " + std::to_string(p.max_length) + (p.any_character ? "" : ", characters " + p.allowed);
        case ParamKind::File:
            return "pattern " + kestra::host::quoted_text(p.pattern);
        case ParamKind::PushButton:
            return "action " + std::to_string(p.action);
        case ParamKind::UserData:
            return std::to_string(p.size) + " bytes";
        default:
            return "";
    }
}

// Loads without reporting skipped modules, so the output is only about the one plug-in asked for,
// or the unknown-name message.
int show_params(const Options& o) {
    if (o.positional.size() != 1) return usage_error("params needs one plug-in name", kParamsHelp);
    if (!load_plugins(o, false)) return kFailed;
    const PluginClass* c = StandIn::get().plugin(o.positional[0]);
    if (!c) {
        std::cerr << "kestra-host: unknown plug-in \"" << o.positional[0] << "\"; loaded plug-ins: " << known_plugins()
                  << "\n";
        return kFailed;
    }
    std::printf("%s (type %d, folder %s, version %d.%d.%d)\n", c->name.c_str(), c->type, c->folder.c_str(),
                c->version[0], c->version[1], c->version[2]);
    std::printf("%-3s %-24s %-32s %-10s %-16s %s\n", "#", "name", "label", "kind", "default", "limits");
    for (const ParamDef& p : c->params) {
        // One row per registered parameter in registration order. A hidden parameter gets "
        // (hidden)" after its limits.
        std::printf("%-3d %-24s %-32s %-10s %-16s %s%s\n", p.number, p.name.c_str(),
                    kestra::host::quoted_text(p.label).c_str(), kestra::host::kind_name(p.kind),
                    default_text(p).c_str(), limits_text(p).c_str(), p.hidden ? " (hidden)" : "");
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    // Without a command the help goes to standard error with kUsage. An explicit help request goes
    // to standard output with kOk.
    if (argc < 2) {
        std::cerr << kMainHelp;
        return kUsage;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kMainHelp;
        return kOk;
    }
    if (command == "--version") {
        std::cout << "kestra-host " << KESTRA_HOST_VERSION << "\n";
        return kOk;
    }
    // Picking the help text also validates the command. A null result means it is none of the
    // three.
    const char* help = command == "run"       ? kRunHelp
                       : command == "plugins" ? kPluginsHelp
                       : command == "params"  ? kParamsHelp
                                              : nullptr;
    if (!help) {
        std::cerr << "kestra-host: unknown command \"" << command << "\"\n\n" << kMainHelp;
        return kUsage;
    }
    Options o;
    std::string error;
    // If parsing fails it stops at the first bad option, so even when --help appears after that
    // option the result is a usage error. --help is honoured only when every option parses.
    if (!parse_options(argc, argv, 2, o, error)) return usage_error(error, help);
    if (o.help) {
        std::cout << help;
        return kOk;
    }
    // Whatever a file or a plug-in list makes the library throw is the program's
    // error, never an abort.
    try {
        if (command == "run") return run(o);
        if (command == "plugins") return list_plugins(o);
        // Only "params" can reach this line, since the help lookup above admitted just three
        // commands.
        return show_params(o);
    } catch (const std::exception& e) {
        std::cerr << "kestra-host: " << e.what() << "\n";
        return kFailed;
    }
}
