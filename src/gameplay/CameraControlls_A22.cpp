/*
 * Switches one CameraController between two fixed views and a follow view. The three button
 * operations have the same shape: look up the controller, set mode and target, hide the pressed
 * button, show the next. The visible button is therefore the only record of whose turn it is,
 * going front, back, follow and front again.
 */
#include "gameplay/CameraControlls_A22.h"

#include "platform/vehicle.h"

namespace straddle {

STRADDLE_REGISTER(CameraControlls_A22) {
    using C = CameraControlls_A22;
    type.field("MainCamera", &C::MainCamera);
    type.field("frontBtn", &C::frontBtn);
    type.field("backFixedbtn", &C::backFixedbtn);
    type.field("smoothFollowbtn", &C::smoothFollowbtn);
    type.field("frontFixed", &C::frontFixed);
    type.field("BackFixedcam", &C::BackFixedcam);
    type.field("SmoothFollowCam", &C::SmoothFollowCam);
    type.operation("frontCam", &C::frontCam);
    type.operation("backCam", &C::backCam);
    type.operation("smooothFollowCam", &C::smooothFollowCam);
}

// Looked up afresh on each press, so a changed MainCamera counts from the next one.
static CameraController& controllerOn(GameObject* camera) {
    return need(need(camera, "MainCamera").getComponent<CameraController>(), "CameraController on MainCamera");
}

void CameraControlls_A22::frontCam() {
    CameraController& camera = controllerOn(MainCamera);
    camera.mode = CameraController::Mode::FixedPosition;
    camera.fixedPositionTarget = frontFixed;
    need(frontBtn, "frontBtn").hide();
    need(backFixedbtn, "backFixedbtn").show();
}

void CameraControlls_A22::backCam() {
    CameraController& camera = controllerOn(MainCamera);
    camera.mode = CameraController::Mode::FixedPosition;
    camera.fixedPositionTarget = BackFixedcam;
    need(backFixedbtn, "backFixedbtn").hide();
    need(smoothFollowbtn, "smoothFollowbtn").show();
}

void CameraControlls_A22::smooothFollowCam() {
    CameraController& camera = controllerOn(MainCamera);
    camera.mode = CameraController::Mode::SmoothFollow;
    // Follow mode gets its own target field; fixedPositionTarget keeps the view that backCam or
    // frontCam set last.
    camera.target = SmoothFollowCam;
    need(smoothFollowbtn, "smoothFollowbtn").hide();
    need(frontBtn, "frontBtn").show();
}

}  // namespace straddle
