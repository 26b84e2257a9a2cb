// FeedCamera: places one of the scene's render cameras from its field's value
// (camera number, position, pan, tilt and twist), or looks from the
// container's first child at its second; publishes what it set in CAMTGT.
#include <array>

#include "CameraCommand.h"
#include "FeedCameraParams.h"
#include "fontis/DataValue.h"
#include "fontis/FieldLookup.h"
#include "fontis/Fontis.h"
#include "fontis_shared/NewValueHandler.h"
#include "kestra/frame/PluginFrame.h"
#include "kestra/wrappers/camera.h"
#include "kestra/wrappers/container.h"
#include "kestra/wrappers/parts.h"
#include "kestra/wrappers/scene.h"

using feedcamera::FeedCameraParams;

class FeedCamera : public fontis::NewValueHandler<FeedCamera, FeedCameraParams> {
public:
    static constexpr kestra::frame::PluginIdentity kIdentity{"FeedCamera", kestra::frame::kDataFolder,
                                                             kestra::frame::PluginType::ContainerFunction};

    void onFunctionInit() override {
        targets();
        firstTimeRefresh();
    }

    using kestraDataHandler::onDataChange;
    void onDataChange(const char*, const char* value) override {
        const FeedCameraParams* p = params();
        if (p == nullptr) return;
        const feedcamera::CameraCommand cmd = feedcamera::readCameraCommand(value);
        CONTAINER container(getCurrentContainer());
        if (!container.valid()) return;
        if (cmd.dump) {
            // Only an element CAMTGT has: its handlers index their values by it.
            DataValue* t = targets();
            if (t != nullptr && cmd.camera >= 0 && cmd.camera < t->getSize())
                t->fireHandlers(cmd.camera != 0, cmd.camera, 0);
            return;
        }
        if (cmd.camera < 1 || cmd.camera > feedcamera::kCameraCount) return;

        std::array<float, 6> v = cmd.p;
        bool rotate = false;
        float pan = v[3], tilt = v[4], twist = v[5];
        if (cmd.count >= 5) {
            rotate = true;
        } else {
            CONTAINER first = container;
            first.level_down_2();
            CONTAINER second = first;
            if (first.valid()) second.next();
            if (cmd.count == 1) {
                if (!first.valid()) return;
                first.get_absolute_position(&v[0], &v[1], &v[2]);
            }
            if (first.valid() && second.valid()) {
                second.get_absolute_position(&v[3], &v[4], &v[5]);
                if (!feedcamera::lookAt({v[0], v[1], v[2]}, {v[3], v[4], v[5]}, pan, tilt)) return;
                twist = 0;
                rotate = true;
            }
        }

        CAMERA camera(cmd.camera);
        if (!camera.valid()) return;
        TRANSFORMATION_POSITION position;
        camera.get_position(position);
        position.set_position(v[0], v[1], v[2]);
        camera.set_position(position);
        if (rotate) {
            camera.set_pan(pan);
            camera.set_tilt(tilt);
            camera.set_twist(twist);
        }
        // Camera 16 has no element: the value keeps its published layout.
        if (DataValue* t = targets()) t->setData(feedcamera::targetText(v).c_str(), cmd.camera);
        if (p->SetCurrent != 0) {
            SCENE scene;
            scene.get_local_scene();
            scene.set_current_camera(cmd.camera);
        }
    }

protected:
    // Parameters apply from the next value on.
    void onParam(Id) override {}

private:
    // CAMTGT below the pool root, made with its sixteen elements when missing;
    // looked up each time, so a cleared pool leaves nothing dangling.
    // A CAMTGT that is not a value (a structure of that name) is left alone.
    DataValue* targets() {
        Fontis* pool = getFontis();
        if (pool == nullptr) return nullptr;
        auto* t = dynamic_cast<DataValue*>(findOrCreateValue(pool, feedcamera::kTargetName));
        if (t != nullptr && t->getSize() < feedcamera::kTargetElements) t->setSize(feedcamera::kTargetElements);
        return t;
    }
};

KESTRA_HANDLER_PLUGIN(FeedCamera)
