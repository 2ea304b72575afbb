#pragma once
// A store's place on the nearby-stores map: its coordinate and the tag
// 100 + the store's index in the reply.

#include <string>

#include "kit/MapAnnotation.h"

class TamvoAnnotation : public kit::MapAnnotation {
  public:
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

  private:
    int tag_ = 0;
};
