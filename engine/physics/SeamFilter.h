// Internal to engine/physics. Removes the catches and bumps a moving body gets
// where two static boxes meet (floor tiles laid edge to edge).
//
// A box sliding over a row of tiles meets each next tile's side face at the
// seam; Bullet's box-box test, seeing only that pair, may choose the side face
// as the contact normal when the sideways overlap is still shallower than the
// resting depth, and push the body back or up. Such a contact is against a face
// that another static solid covers, which nothing can actually touch. The filter
// finds those contacts after collision detection and, when the body rests on the
// box's neighbouring face within kSeamSlop, makes them contacts on that face;
// otherwise it drops them.
//
// A body touching more than kMaxSeamPairs static boxes at once is in a heap,
// not on a row of tiles: its contacts are left as Bullet made them, so that
// the filter's point tests cost at most a few per body, however many statics
// are heaped up.
#pragma once

class btDispatcher;

namespace vx {

class PhysicsScene;

// Deepest resting contact that counts as lying on a face: deeper overlaps are
// real hits, never redirected.
inline constexpr float kSeamSlop = 0.05f;

// More static boxes than a body on a floor of tiles (a corner of four, the
// next row's edges) ever touches at once.
inline constexpr int kMaxSeamPairs = 16;

void FilterSeamContacts(btDispatcher& dispatcher, const PhysicsScene& scene);

}  // namespace vx
