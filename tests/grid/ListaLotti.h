#pragma once
// The list of lots in a search grid of the grid tests: the tests' one lot list.

#include "tests/grid/CompanyFixture.h"
#include "tests/support/lotlist/ListaLotti.h"

namespace gridtest {

using lptest::centroCella;
using lptest::centroTitolo;
using lptest::colonnaDi;
using lptest::doppioClicTitolo;
using ListaLotti = lptest::ListaLotti;

} // namespace gridtest
