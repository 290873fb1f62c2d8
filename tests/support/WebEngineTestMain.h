#pragma once

namespace Testing
{
// A scheme of the tests' own, served by handlers they install on the default profile.
constexpr const char kTestScheme[] = "korvane-test";
}
