#pragma once
// The company database of the grid tests: the one company fixture of the tests.

#include "tests/support/CompanyFixture.h"

namespace gridtest {

using CompanyFixture = lptest::CompanyFixture;

} // namespace gridtest
