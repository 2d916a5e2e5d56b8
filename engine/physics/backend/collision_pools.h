#pragma once
// The sizes of Bullet's collision pools for a world of the game's scale.
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>

namespace cr::phys {

/// Bullet's default pools hold 4,096 contact manifolds and collision algorithms (about 4 MB), made
/// up front; a scene of a few dozen touching pairs needs far fewer, and past the pool Bullet
/// allocates one at a time.
inline btDefaultCollisionConstructionInfo collisionPools() {
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    return pools;
}

}  // namespace cr::phys
