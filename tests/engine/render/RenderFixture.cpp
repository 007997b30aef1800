/*
 * Gives render tests their box mesh through the shared test helper.
 */
#include "tests/engine/render/RenderFixture.h"

#include "tests/support/BoxMesh.h"

namespace rendertest {

std::shared_ptr<engine::Mesh> Box(const engine::Vector3& size) {
    return testsupport::BoxMesh(size);
}

}  // namespace rendertest
