#include "engine/physics/SeamFilter.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ColliderShapes.h"
#include "engine/physics/PhysicsScene.h"

#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace vx {

namespace {

// How far past a face the covering test looks: well above float noise at
// course coordinates, well below the thickness of any tile.
constexpr float kProbe = 0.02f;

struct Face {
  btVector3 normal;  // outward, world space
  float depth;       // how far the other shape reaches past the face's plane
  float offset;      // distance of the plane from the box centre
};

// The six faces of a static box with how deep `other` reaches past each.
std::array<Face, 6> FacesOf(const ColliderRecord& box, const btTransform& boxPose, const ColliderRecord& other,
                            const btTransform& otherPose) {
  std::array<Face, 6> faces{};
  const btVector3 between = otherPose.getOrigin() - boxPose.getOrigin();
  for (int axis = 0; axis < 3; ++axis) {
    const btVector3 a = boxPose.getBasis().getColumn(axis);
    const float h = box.geometry.halfExtents[axis];
    const float span = HalfSpan(other.geometry, otherPose, a);
    const float along = between.dot(a);
    faces[static_cast<size_t>(2 * axis)] = {a, h - (along - span), h};
    faces[static_cast<size_t>(2 * axis + 1)] = {-a, h - (-along - span), h};
  }
  return faces;
}

// Fixes the contacts of one manifold between a moving solid and a static solid box.
void FilterManifold(btPersistentManifold& m, bool boxIsBody0, const ColliderRecord& box, const ColliderRecord& other,
                    const PhysicsScene& scene) {
  const btCollisionObject& boxObject = *(boxIsBody0 ? m.getBody0() : m.getBody1());
  const btCollisionObject& otherObject = *(boxIsBody0 ? m.getBody1() : m.getBody0());
  const btTransform& boxPose = boxObject.getWorldTransform();
  const btTransform& otherPose = otherObject.getWorldTransform();
  bool facesKnown = false;
  std::array<Face, 6> faces{};

  for (int i = m.getNumContacts() - 1; i >= 0; --i) {
    btManifoldPoint& p = m.getContactPoint(i);
    // Bullet's normal points from body1 towards body0; make it leave the box.
    const btVector3 outward = boxIsBody0 ? -p.m_normalWorldOnB : p.m_normalWorldOnB;
    const btVector3 onBox = boxIsBody0 ? p.m_positionWorldOnA : p.m_positionWorldOnB;
    // Step just across the face the contact claims, and a little towards the
    // box's middle so as not to sit on a neighbour's boundary.
    btVector3 inward = boxPose.getOrigin() - onBox;
    inward -= outward * inward.dot(outward);
    if (inward.length2() > 1e-12f) inward.normalize();
    const btVector3 probe = onBox + outward * kProbe + inward * kProbe;
    if (!scene.InsideStaticSolid(FromBullet(probe), box)) continue;

    if (!facesKnown) {
      faces = FacesOf(box, boxPose, other, otherPose);
      facesKnown = true;
    }
    const Face* rest = nullptr;
    for (const Face& f : faces) {
      if (f.normal.dot(outward) > 0.99f || f.normal.dot(outward) < -0.99f) continue;  // the covered face and its back
      if (f.depth < -kSeamSlop || f.depth > kSeamSlop) continue;
      if (!rest || f.depth < rest->depth) rest = &f;
    }
    if (!rest) {
      m.removeContactPoint(i);
      continue;
    }
    // Same point, moved onto the resting face, with that face's normal and depth.
    const btVector3 fromCentre = onBox - boxPose.getOrigin();
    const btVector3 onFace = onBox - rest->normal * (fromCentre.dot(rest->normal) - rest->offset);
    const btVector3 onOther = onFace - rest->normal * rest->depth;
    p.m_distance1 = -rest->depth;
    if (boxIsBody0) {
      p.m_normalWorldOnB = -rest->normal;
      p.m_positionWorldOnA = onFace;
      p.m_positionWorldOnB = onOther;
    } else {
      p.m_normalWorldOnB = rest->normal;
      p.m_positionWorldOnA = onOther;
      p.m_positionWorldOnB = onFace;
    }
    p.m_localPointA = m.getBody0()->getWorldTransform().invXform(p.m_positionWorldOnA);
    p.m_localPointB = m.getBody1()->getWorldTransform().invXform(p.m_positionWorldOnB);
  }
}

bool IsStaticSolidBox(const ColliderRecord& r) { return r.body == 0 && !r.trigger && HasBoxFaces(r.geometry); }

}  // namespace

void FilterSeamContacts(btDispatcher& dispatcher, const PhysicsScene& scene) {
  struct Candidate {
    btPersistentManifold* manifold;
    bool boxIsBody0;
    const ColliderRecord* box;
    const ColliderRecord* other;
  };
  std::vector<Candidate> candidates;
  std::unordered_map<const ColliderRecord*, int> boxesTouched;  // by each moving solid
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
    if (m.getNumContacts() == 0) continue;
    const ColliderRecord* r0 = scene.RecordOf(*m.getBody0());
    const ColliderRecord* r1 = scene.RecordOf(*m.getBody1());
    if (!r0 || !r1) continue;
    if (IsStaticSolidBox(*r0) && scene.IsMovingSolid(*r1))
      candidates.push_back({&m, true, r0, r1});
    else if (IsStaticSolidBox(*r1) && scene.IsMovingSolid(*r0))
      candidates.push_back({&m, false, r1, r0});
    else
      continue;
    ++boxesTouched[candidates.back().other];
  }
  for (const Candidate& c : candidates)
    if (boxesTouched[c.other] <= kMaxSeamPairs) FilterManifold(*c.manifold, c.boxIsBody0, *c.box, *c.other, scene);
}

}  // namespace vx
