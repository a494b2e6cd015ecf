/*
 * Fills a map cell from its floor chip; one value sets both altitude and baseAltitude, while
 * centre, column and row are left alone.
 */
#include "battle/field/stage/FieldCell.h"

#include "core/image/ImageAtlas.h"

void FieldCell::Init(const std::string& image, std::int32_t altitudeValue, const std::string& chip,
                     const std::string& attr, const std::string& id, std::int32_t mode,
                     std::uint8_t stepFlag) {
  floorChip = GetChipUV(image);
  altitude = altitudeValue;
  baseAltitude = altitudeValue;
  chipName = chip;
  attribute = attr;
  identity = id;
  smoothMode = mode;
  step = stepFlag;
  standing = 0;
}
