/*
 * Keeps at most one branch per group number in a map, which the caption code asks before its own
 * tables.
 */
#include "shell/caption_branches.h"

#include <utility>

namespace shell {

void Beschriftungszweige::ZweigEintragen(int gruppe, Beschriftungszweig zweig) {
    zweige_.insert_or_assign(gruppe, std::move(zweig));
}

const Beschriftungszweig* Beschriftungszweige::Zweig(int gruppe) const {
    const auto it = zweige_.find(gruppe);
    // The pointer leads into the map, so it stays valid while this object lives; registering the
    // group again changes what it points to.
    return it == zweige_.end() ? nullptr : &it->second;
}

}  // namespace shell
