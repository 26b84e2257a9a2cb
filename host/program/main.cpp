// kestra-host: runs a scene file with the plug-in modules in the stand-in
// host, lists the loadable plug-ins, and prints a plug-in's parameters.
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

#include "input_script.h"
#include "kestra/stand_in.h"

using kestra::host::Id;
using kestra::host::ParamDef;
using kestra::host::ParamKind;
using kestra::host::PluginClass;
using kestra::host::StandIn;

namespace {

constexpr int kOk = 0;
constexpr int kUsage = 1;
constexpr int kFailed = 2;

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
    "Plug-ins are loaded from --plugins DIR, else from each folder of\n"
    "KESTRA_PLUGIN_PATH (':'-separated). 'kestra-host COMMAND --help' for more.\n";

const char* kRunHelp =
    "usage: kestra-host run SCENE.json [--frames N] [--fps F] [--plugins DIR] [--input FILE]\n"
    "\n"
    "Loads the plug-in modules and the scene file, then runs the frame loop until\n"
    "N frames have run (default: until interrupted with Ctrl-C). Prints the console\n"
    "output of the plug-ins, the commands they send and every change they make to\n"
    "the scene (frame, container path, what changed, old -> new): active flags,\n"
    "geometry values, function parameters, transformations, alpha, key, material\n"
    "and texture with its image.\n"
    "  --frames N     number of frames to run\n"
    "  --fps F        frames per second (default 25; 0 runs as fast as possible)\n"
    "  --plugins DIR  folder of the plug-in modules\n"
    "  --input FILE   mouse, key, pick and on-air events, each at the start of a\n"
    "                 frame (\"<frame> press 1\"; see host/README.md)\n";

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

struct Options {
    std::vector<std::string> positional;
    std::string plugins;
    std::string input;
    long frames = -1;
    double fps = 25;
    bool help = false;
};

bool parse_number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end != text && *end == 0;
}

// Returns false with a message on a bad option.
bool parse_options(int argc, char** argv, int first, Options& o, std::string& error) {
    for (int i = first; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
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
            if (!parse_number(v, n) || n < 0 || n != double(long(n))) {
                error = "--frames needs a whole number of frames, not \"" + std::string(v) + "\"";
                return false;
            }
            o.frames = long(n);
        } else if (a == "--fps") {
            const char* v = value("--fps");
            if (!v) return false;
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

int usage_error(const std::string& message, const char* help) {
    std::cerr << "kestra-host: " << message << "\n\n" << help;
    return kUsage;
}

// Loads the modules; false when there is no folder at all.
bool load_plugins(const Options& o, bool report) {
    StandIn& host = StandIn::get();
    if (o.plugins.empty() && !std::getenv("KESTRA_PLUGIN_PATH")) {
        std::cerr << "kestra-host: no plug-in folder: use --plugins DIR or set KESTRA_PLUGIN_PATH\n";
        return false;
    }
    std::error_code ec;
    if (!o.plugins.empty() && !std::filesystem::is_directory(o.plugins, ec)) {
        std::cerr << "kestra-host: the plug-in folder " << o.plugins << " does not exist\n";
        return false;
    }
    std::vector<std::string> errors;
    host.load_plugins(o.plugins, &errors);
    if (report)
        for (const auto& e : errors) std::cerr << "kestra-host: skipped " << e << "\n";
    return true;
}

std::string known_plugins() {
    std::string out;
    for (const PluginClass* c : StandIn::get().plugins()) out += (out.empty() ? "" : ", ") + c->name;
    return out.empty() ? "none" : out;
}

// ---- run ----

using Snapshot = std::map<std::string, std::string>;

void snapshot_params(const std::string& where, Id instance, Snapshot& out) {
    StandIn& host = StandIn::get();
    const auto* inst = host.instance(instance);
    if (!inst || !inst->cls) return;
    for (const ParamDef& p : inst->cls->params) {
        if (p.kind == ParamKind::PushButton || p.kind == ParamKind::UserData) continue;
        out[where + ": " + inst->plugin + "." + p.name] = host.param(instance, p.name).value_or("");
    }
}

std::string numbers(std::initializer_list<double> values) {
    std::string out;
    char buf[32];
    for (double v : values) {
        std::snprintf(buf, sizeof buf, "%g", v);
        out += (out.empty() ? "" : " ") + std::string(buf);
    }
    return out;
}

std::string hex_word(uint32_t word) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", word);
    return buf;
}

std::string image_text(Id image) {
    const auto* im = StandIn::get().image(image);
    if (!im) return "none";
    return im->name + " " + std::to_string(im->width) + "x" + std::to_string(im->height);
}

// The container's transformations and whichever of alpha, key, material and
// texture it has.
void snapshot_parts(const std::string& path, Id container, Snapshot& out) {
    StandIn& host = StandIn::get();
    using namespace kestra::host;
    const std::pair<int32_t, const char*> transformations[] = {{kClassPosition, "position"},
                                                               {kClassRotation, "rotation"},
                                                               {kClassScaling, "scaling"},
                                                               {kClassCenter, "center"}};
    for (const auto& [code, name] : transformations)
        if (auto v = host.transformation(container, code))
            out[path + ": " + name] = numbers({(*v)[0], (*v)[1], (*v)[2]});
    if (const AlphaPart* a = host.alpha(container))
        out[path + ": alpha"] = numbers({a->value}) + (a->active ? "" : " (off)");
    if (const KeyPart* k = host.key(container))
        out[path + ": key"] = "rgb " + std::to_string(k->use_rgb) + ", key " + std::to_string(k->use_key) +
                              ", auto alpha " + std::to_string(k->automatic_alpha) + ", alpha " + numbers({k->alpha}) +
                              (k->active ? "" : " (off)");
    if (const MaterialPart* m = host.material(container)) {
        const std::string at = path + ": material ";
        out[at + "name"] = m->name;
        out[at + "ambient"] = hex_word(m->ambient);
        out[at + "diffuse"] = hex_word(m->diffuse);
        out[at + "specular"] = hex_word(m->specular);
        out[at + "emission"] = hex_word(m->emission);
        out[at + "alpha"] = numbers({m->alpha});
        out[at + "shininess"] = numbers({m->shininess});
        out[at + "enlighted"] = std::to_string(m->enlighted);
    }
    if (const TexturePart* t = host.texture(container)) {
        const std::string at = path + ": texture ";
        out[at + "image"] =
            t->location.empty() ? image_text(t->image) : t->location + " (" + image_text(t->image) + ")";
        if (!t->location2.empty() || t->image2 != kNone)
            out[at + "image 2"] = t->location2 + " (" + image_text(t->image2) + ")";
        out[at + "image size"] = std::to_string(t->image_size[0]) + "x" + std::to_string(t->image_size[1]);
        out[at + "active"] = std::to_string(t->active);
        out[at + "map position"] = numbers({t->map_pos[0], t->map_pos[1]});
        out[at + "map rotation"] = numbers({t->map_rot[0], t->map_rot[1], t->map_rot[2]});
        out[at + "map scale"] = numbers({t->map_scale[0], t->map_scale[1]});
    }
}

Snapshot snapshot(Id scene) {
    StandIn& host = StandIn::get();
    Snapshot out;
    const auto* sc = host.scene(scene);
    if (!sc) return out;
    for (Id f : sc->functions) snapshot_params("scene", f, out);
    std::vector<Id> stack(sc->top.rbegin(), sc->top.rend());
    while (!stack.empty()) {
        Id id = stack.back();
        stack.pop_back();
        const auto* c = host.container(id);
        if (!c) continue;
        std::string path = host.container_path(id);
        out[path + ": active"] = c->active ? "1" : "0";
        snapshot_parts(path, id, out);
        if (const auto* g = host.geometry(c->geometry)) {
            out[path + ": geometry"] = g->type;
            for (const auto& [name, value] : g->params) out[path + ": geometry " + g->type + "." + name] = value;
            snapshot_params(path + ": geometry", g->instance, out);
        }
        for (Id f : c->functions) snapshot_params(path, f, out);
        for (auto it = c->children.rbegin(); it != c->children.rend(); ++it) stack.push_back(*it);
    }
    return out;
}

std::string quoted(const std::string& v) {
    std::string out = "\"";
    for (char ch : v) {
        if (ch == '\n')
            out += "\\n";
        else if (ch == '"')
            out += "\\\"";
        else
            out += ch;
    }
    return out + "\"";
}

struct Printer {
    size_t console = 0;
    size_t commands = 0;
    Snapshot last;

    void flush(long frame, Id scene) {
        StandIn& host = StandIn::get();
        const auto& lines = host.console();
        std::string prefix = "[frame " + std::to_string(frame) + "] ";
        for (; console < lines.size(); ++console) {
            std::string line = lines[console];
            while (!line.empty() && line.back() == '\n') line.pop_back();
            std::cout << prefix << "console: " << line << "\n";
        }
        const auto& cmds = host.commands();
        for (; commands < cmds.size(); ++commands)
            std::cout << prefix << "command: " << quoted(cmds[commands].text) << " -> "
                      << (cmds[commands].result ? "ok" : "failed") << "\n";
        Snapshot now = snapshot(scene);
        for (const auto& [key, value] : now) {
            auto it = last.find(key);
            if (it == last.end())
                std::cout << prefix << key << ": (new) -> " << quoted(value) << "\n";
            else if (it->second != value)
                std::cout << prefix << key << ": " << quoted(it->second) << " -> " << quoted(value) << "\n";
        }
        for (const auto& [key, value] : last)
            if (!now.count(key)) std::cout << prefix << key << ": " << quoted(value) << " -> (gone)\n";
        last = std::move(now);
        std::cout.flush();
    }
};

int run(const Options& o) {
    if (o.positional.size() != 1) return usage_error("run needs one scene file", kRunHelp);
    if (!load_plugins(o, true)) return kFailed;
    StandIn& host = StandIn::get();
    host.record_calls(false);
    std::string error;
    std::vector<kestra::host::InputEvent> input;
    if (!o.input.empty()) {
        std::ifstream file(o.input, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(file)), {});
        if (!file) {
            std::cerr << "kestra-host: " << o.input << ": cannot be read\n";
            return kFailed;
        }
        if (!kestra::host::parse_input_script(text, input, error)) {
            std::cerr << "kestra-host: " << o.input << ": " << error << "\n";
            return kFailed;
        }
    }
    Id scene = host.load_scene_file(o.positional[0], &error);
    if (scene == kestra::host::kNone) {
        std::cerr << "kestra-host: " << error << "\n";
        if (error.find("unknown plug-in") != std::string::npos)
            std::cerr << "kestra-host: loaded plug-ins: " << known_plugins() << "\n";
        const std::string no_param = " has no parameter ";
        size_t end = error.find(no_param), begin = error.rfind("plug-in ", end);
        if (end != std::string::npos && begin != std::string::npos) {
            std::string plugin = error.substr(begin + 8, end - begin - 8);
            std::cerr << "kestra-host: 'kestra-host params " << plugin << "' lists its parameters\n";
        }
        return kFailed;
    }
    Printer printer;
    std::cout << "scene \"" << host.scene(scene)->name << "\" loaded\n";
    for (const auto& [key, value] : snapshot(scene)) std::cout << "[frame 0] " << key << ": " << quoted(value) << "\n";
    printer.last = snapshot(scene);
    printer.flush(0, scene);
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    auto period = o.fps > 0 ? std::chrono::duration<double>(1.0 / o.fps) : std::chrono::duration<double>(0);
    auto next = std::chrono::steady_clock::now();
    for (long frame = 1; !g_stop && (o.frames < 0 || frame <= o.frames); ++frame) {
        for (const auto& event : input)
            if (event.frame == frame) kestra::host::apply_input(host, event);
        host.run_frames(1);
        printer.flush(frame, scene);
        if (o.fps > 0) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(next);
        }
    }
    std::cout << "stopped after frame " << host.frame_number() << "\n";
    host.unload_scene(scene);
    return kOk;
}

// ---- plugins, params ----

int list_plugins(const Options& o) {
    if (!o.positional.empty()) return usage_error("plugins takes no arguments", kPluginsHelp);
    if (!load_plugins(o, true)) return kFailed;
    for (const PluginClass* c : StandIn::get().plugins()) {
        std::printf("%-24s type %d  folder %-8s version %d.%d.%d  %s\n", c->name.c_str(), c->type, c->folder.c_str(),
                    c->version[0], c->version[1], c->version[2], c->module->path.c_str());
    }
    return kOk;
}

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
            return quoted(p.text_default);
    }
}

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
                out += (i ? ", " : "") + std::to_string(i) + "=" + quoted(p.entries[i]);
            return out;
        }
        case ParamKind::String:
            return "max length " + std::to_string(p.max_length) + (p.any_character ? "" : ", characters " + p.allowed);
        case ParamKind::File:
            return "pattern " + quoted(p.pattern);
        case ParamKind::PushButton:
            return "action " + std::to_string(p.action);
        case ParamKind::UserData:
            return std::to_string(p.size) + " bytes";
        default:
            return "";
    }
}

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
        std::printf("%-3d %-24s %-32s %-10s %-16s %s%s\n", p.number, p.name.c_str(), quoted(p.label).c_str(),
                    kestra::host::kind_name(p.kind), default_text(p).c_str(), limits_text(p).c_str(),
                    p.hidden ? " (hidden)" : "");
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << kMainHelp;
        return kUsage;
    }
    std::string command = argv[1];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kMainHelp;
        return kOk;
    }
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
    if (!parse_options(argc, argv, 2, o, error)) return usage_error(error, help);
    if (o.help) {
        std::cout << help;
        return kOk;
    }
    if (command == "run") return run(o);
    if (command == "plugins") return list_plugins(o);
    return show_params(o);
}
