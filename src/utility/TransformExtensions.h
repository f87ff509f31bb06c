#pragma once
// World-position components of transforms and walks over their descendants.
#include "platform/scene/Transform.h"

#include <vector>

namespace Norvane::Systems::Utility {

void SetX(Platform::Transform& t, float x);
void SetY(Platform::Transform& t, float y);
void SetZ(Platform::Transform& t, float z);
float GetX(const Platform::Transform& t);
float GetY(const Platform::Transform& t);
float GetZ(const Platform::Transform& t);
void IncreaseX(Platform::Transform& t, float d);
void IncreaseY(Platform::Transform& t, float d);
void IncreaseZ(Platform::Transform& t, float d);

// Every descendant, depth first, each child before its own children, appended to `list`.
std::vector<Platform::Transform*>& GetAllChildren(const Platform::Transform& parent,
                                                  std::vector<Platform::Transform*>& list);
std::vector<Platform::Transform*> GetAllChildren(const Platform::Transform& parent);

// A uniformly random descendant; logs the number of descendants first. std::out_of_range when
// there is none.
Platform::Transform& GetRandomChild(const Platform::Transform& t);

} // namespace Norvane::Systems::Utility
