#pragma once
// Reverses the order of a waypoint group's children, so its path is walked the other way.
#include "platform/content/ContentType.h"
#include "platform/scene/Component.h"

class ReversePath : public Platform::Component {
public:
    BOWMAN_CONTENT(ReversePath);

    void Reverse();
};
