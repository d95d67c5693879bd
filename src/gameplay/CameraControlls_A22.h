#pragma once
// Three view buttons that cycle the driving camera through a fixed view in front of the car, a
// fixed view behind it and the camera controller's own follow view; each passes the turn on to
// the next button.

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace straddle {

class CameraControlls_A22 : public Component {
    STRADDLE_COMPONENT(CameraControlls_A22)
    /// Carries the camera controller.
    GameObject* MainCamera = nullptr;
    GameObject *frontBtn = nullptr, *backFixedbtn = nullptr, *smoothFollowbtn = nullptr;
    GameObject *frontFixed = nullptr, *BackFixedcam = nullptr;
    /// Target of the follow view.
    GameObject* SmoothFollowCam = nullptr;

    void frontCam();
    void backCam();
    void smooothFollowCam();
};

}  // namespace straddle
