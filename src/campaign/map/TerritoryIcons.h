#pragma once

// The territory icons of a map-object table, in name order, without the
// roads the table holds beside them (a dense map has a hundred roads a
// territory). The list is kept from one call to the next while the table
// is the same and no territory icon was made or destroyed anywhere, so that
// what is walked at every frame (the ring marks of a computer power's phase,
// the icon under the pointer) costs the territories, not the roads.

#include <vector>

#include "flow/MapObjectTable.h"

class Spot;

const std::vector<Spot*>& TerritoryIcons(const MapObjectMap& table);
