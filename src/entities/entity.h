#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "entities/state_hasher.h"
#include "platform/platform.h"

// One bit per entity class. A class's mask holds its own bit and its ancestors' bits, so that a
// pass looking for aircraft finds helicopters and jets with one AND instead of a dynamic_cast.
enum EntityKind : uint32_t {
  KIND_BASE = 1u << 0,
  KIND_AIRCRAFT = 1u << 1,
  KIND_HELI = 1u << 2,
  KIND_JET = 1u << 3,
  KIND_PARTICLE = 1u << 4,
  KIND_BULLET = 1u << 5,
  KIND_PLAYER = 1u << 6,
  KIND_BOMB = 1u << 7,
  KIND_JUMPER = 1u << 8,
  KIND_DOG = 1u << 9,
  KIND_SCROLL_CHAR = 1u << 10,
};

class TEntity;
using EntityList = std::vector<std::shared_ptr<TEntity>>;

// Every game object. All entities live in one world list in creation order; an entity joins it
// when constructed and leaves it at the end of the step in which it became inactive.
class TEntity {
 public:
  float fX = 0.0f;
  float fY = 0.0f;
  float fDX = 0.0f;
  float fDY = 0.0f;
  Image fGfx;
  int fFrame = 0;
  int fActive = 0;
  int fW = 0;
  int fH = 0;

  // Adds this entity to the world hash: its class bits and the fields above. Every class with
  // fields of its own overrides it beside them, calling its base class's first, so that a field
  // and its place in the hash are written down together.
  virtual void hashFields(StateHasher& hasher) const;

  virtual ~TEntity() = default;
  // The class bits of this entity (KIND of its class), for passes and the world hash.
  uint32_t kinds() const { return fKinds; }
  TEntity(const TEntity&) = delete;
  TEntity& operator=(const TEntity&) = delete;

  virtual void update() = 0;
  virtual void think() = 0;
  virtual void init();
  virtual void setGfx(Image image, int frame);
  virtual void draw();
  virtual void move();
  virtual int getX();
  virtual int getY();
  virtual int active();
  virtual int collidesWith(TEntity& other);

  static void updateAll();
  static void removeInactive();
  static void drawAll();
  static void removeAll();

  // Constructs an entity of class T at the end of the world list, inactive until its init().
  template <class T, class... Args>
  static std::shared_ptr<T> construct(Args&&... args) {
    auto entity = std::make_shared<T>(std::forward<Args>(args)...);
    entityList.push_back(entity);
    return entity;
  }

  // The world list. Passes iterate it by index, so entities appended during a pass are visited
  // by that pass; only removeInactive and removeAll take entities out.
  static const EntityList& list() { return entityList; }

  // An entity's place in the world list; -1 for none or one that has already left the list. An
  // entity another one follows counts in the world hash by this place.
  static int32_t placeInList(const TEntity* entity);

  // The entity as a T when it is one (or of a class derived from T), else null.
  template <class T>
  static T* as(TEntity* entity) {
    return entity != nullptr && (entity->fKinds & T::KIND) == T::KIND ? static_cast<T*>(entity) : nullptr;
  }

  // Calls visit(T&) for every T in the world list, in order, active or not, including those
  // appended while the walk runs.
  template <class T, class Visit>
  static void forEach(Visit&& visit) {
    for (size_t i = 0; i < entityList.size(); ++i) {
      if (T* entity = as<T>(entityList[i].get())) visit(*entity);
    }
  }

 protected:
  explicit TEntity(uint32_t kinds) : fKinds(kinds) {}

 private:
  const uint32_t fKinds;
  static EntityList entityList;
};
