// One scene per test in the stand-in host, with a container "C" in it: the
// fixture's modules loaded, plug-in instances set up as the editor does, the
// scene's pool written as the pool plug-in (a scene function) writes it and
// read back, and the host commands the plug-ins sent.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "fontis/InstanceBlock.h"
#include "test_support/stand_in_test.h"

namespace test_support {

class SceneTest : public StandInTest {
protected:
    // A derived fixture names the plug-ins it loads and its scene; an empty
    // container name leaves the scene without the container.
    SceneTest(std::vector<std::string> modules, std::string sceneName, std::string containerName = "C")
        : m_modules(std::move(modules)), m_sceneName(std::move(sceneName)), m_containerName(std::move(containerName)) {}

    void SetUp() override {
        loadPlugins(m_modules);
        StandInTest::SetUp();
        scene = h->create_scene(m_sceneName);
        if (!m_containerName.empty()) c = h->add_container(scene, m_containerName);
    }

    // An instance of `plugin` on `on`, its parameters set as the editor sets them.
    Id add(Id on, const std::string& plugin, const Params& params = {}) {
        SCOPED_TRACE(plugin);
        const Id f = h->add_function(on, plugin);
        setParams(f, params);
        return f;
    }
    // Loads the scene as the host does and runs its first frame.
    void start() {
        h->load(scene);
        h->run_frames(1);
    }

    static Fontis* poolOf(Id s) { return IDataHandlerImpl::getFontis(static_cast<int>(s), false); }
    Fontis* pool() const { return poolOf(scene); }
    // Pool commands into the test's scene, or into scene `in`.
    void write(const std::string& command, Id in = kestra::host::kNone) {
        if (in == kestra::host::kNone) in = scene;
        auto context = h->enter(kestra::host::kNone, in);
        Fontis* p = poolOf(in);
        ASSERT_NE(p, nullptr);
        p->parseCommand(command.c_str(), 0);
    }
    // Writes a value exactly as given (line feeds included) into a field. A
    // missing field fails the test, unless `makeMissing` has it made first.
    void setText(const std::string& path, const std::string& text, bool makeMissing = false) {
        if (makeMissing && value(path) == "<none>") write(path + "=0;");
        auto context = h->enter(kestra::host::kNone, scene);
        Fontis* p = pool();
        ASSERT_NE(p, nullptr);
        DataField* f = p->getField(path.c_str(), 0, 1);
        ASSERT_NE(f, nullptr) << path;
        f->setData(text.c_str());
    }
    // A pool value as text; "<none>" when the field is missing.
    std::string value(const std::string& path, int element = 0) const { return valueIn(scene, path, element); }
    // The same read from the pool of scene `in`.
    static std::string valueIn(Id in, const std::string& path, int element = 0) {
        Fontis* p = poolOf(in);
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(element);
        return s ? *s : "<none>";
    }
    // The host commands the plug-ins sent, in order.
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }

    Id geometryOf(Id container) const { return h->container(container)->geometry; }
    // A value of the container's geometry as the host keeps it; "<unset>"
    // when never written.
    std::string geometryText(Id container, const std::string& name) const {
        const auto& params = h->geometry(geometryOf(container))->params;
        const auto it = params.find(name);
        return it == params.end() ? "<unset>" : it->second;
    }
    // The plug-in's own parameter record of instance `f`.
    template <class P>
    P* params(Id f) const {
        return reinterpret_cast<P*>(static_cast<InstanceBlock*>(h->block(f))->getOwnParams());
    }

    Id scene = kestra::host::kNone, c = kestra::host::kNone;

private:
    std::vector<std::string> m_modules;
    std::string m_sceneName;
    std::string m_containerName;
};

}  // namespace test_support
