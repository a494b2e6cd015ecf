#pragma once

// A battle side's controller: side 1 is the player, side 2 the computer's
// opposing side, side 4 a computer side in the player's camp. Only what the
// player's controller needs so far: the side number and the scene reset; the
// troops, units and the battle operations come with the battle sides.

#include <cstdint>

class PowerData;

class Person {
 public:
  explicit Person(std::int32_t sideNumber) : side(sideNumber) {}
  virtual ~Person() = default;
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;

  // Every scene entry.
  virtual void Reset() {}
  void SetSide(std::int32_t sideNumber) { side = sideNumber; }

  std::int32_t side;
  // The side attacks (else it defends); its power (null: none); its
  // command mode (5: forced automatic control).
  bool attacker = false;
  PowerData* power = nullptr;
  std::int32_t mode = 0;
};

// The computer commander's part of a side; the player derives from it so
// that its troops are listed like a computer side's.
class Enemy : public Person {
 public:
  using Person::Person;
};
