#pragma once
// The real scene output modules in the stand-in host: one scene per test,
// functions set up as the editor does, pool writes as the pool plug-in makes
// them, and the host's logs read back.

#include <string>
#include <utility>
#include <vector>

#include "fontis/DataField.h"
#include "fontis/Fontis.h"
#include "fontis/IDataHandlerImpl.h"
#include "test_support/stand_in_test.h"

namespace scene_output_test {

using kestra::host::Id;
using kestra::host::kNone;
using Params = std::vector<std::pair<std::string, std::string>>;

class SceneOutputHost : public test_support::StandInTest {
protected:
    void SetUp() override {
        test_support::loadPlugins({"FeedDirector", "FeedKeyFrame", "FeedKeyTime", "FeedAnim", "Feed3DObject",
                                   "FeedGeom", "FeedDrawMask", "FeedKey", "FeedInterpolate"});
        StandInTest::SetUp();
        scene = h->create_scene("Show/Output");
        c = h->add_container(scene, "C");
    }

    Id add(Id on, const std::string& plugin, const Params& params) {
        Id f = h->add_function(on, plugin);
        for (const auto& [name, value] : params) {
            std::string error;
            EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
        }
        return f;
    }
    void set(Id f, const std::string& name, const std::string& value) {
        std::string error;
        EXPECT_TRUE(h->set_param(f, name, value, &error)) << name << ": " << error;
    }
    // Loads the scene as the host does and runs its first frame.
    void start() {
        h->load(scene);
        h->run_frames(1);
    }
    Fontis* pool() { return IDataHandlerImpl::getFontis(static_cast<int>(scene), false); }
    void write(const std::string& command) {
        auto context = h->enter(kNone, scene);
        ASSERT_NE(pool(), nullptr);
        pool()->parseCommand(command.c_str(), 0);
    }
    // Writes a value exactly as given (line feeds included) into a field.
    void setValue(const std::string& path, const std::string& text) {
        auto context = h->enter(kNone, scene);
        ASSERT_NE(pool(), nullptr);
        DataField* f = pool()->getField(path.c_str(), 0, 1);
        ASSERT_NE(f, nullptr) << path;
        f->setData(text.c_str());
    }
    std::string value(const std::string& path) {
        Fontis* p = pool();
        if (p == nullptr) return "<no pool>";
        DataField* f = p->getField(path.c_str(), 0, 1);
        if (f == nullptr) return "<none>";
        const std::string* s = f->getData(0);
        return s ? *s : "<none>";
    }
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& r : h->commands()) out.push_back(r.text);
        return out;
    }
    int treeUpdates() const {
        int n = 0;
        for (const auto& g : h->gui())
            if (g.call == "_api__gui_tree_editor_update") ++n;
        return n;
    }

    Id scene = kNone, c = kNone;
};

}  // namespace scene_output_test
