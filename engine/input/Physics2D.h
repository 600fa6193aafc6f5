// 2D touch areas: box colliders on transforms and a point query that finds the one on top.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D : public Behaviour {
public:
    Vec2 offset{};
    bool isTrigger = false;
    // Whether a world point lies inside, through the object's full transform (scale, rotation).
    virtual bool OverlapPoint(Vec2 world) const = 0;

    void OnEnable() override;
    void OnDisable() override;
};

// A rectangle of `size` centred on `offset`, in the object's local space.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};
    bool OverlapPoint(Vec2 world) const override;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec2 out[4]) const;
};

class Physics2D {
public:
    // The enabled collider on an active object that contains the point; when several do, the one
    // nearest the camera wins (lowest world z), and among equal z the one enabled last.
    static Collider2D* OverlapPoint(Vec2 world);
    // Every one of them, in that order.
    static std::vector<Collider2D*> OverlapPointAll(Vec2 world);
};

}  // namespace engine
