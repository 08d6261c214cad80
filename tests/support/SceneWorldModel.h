#ifndef TESTS_SUPPORT_SCENEWORLDMODEL_H
#define TESTS_SUPPORT_SCENEWORLDMODEL_H

// A world model whose referee state and ball status a scene test writes directly.

#include "worldmodel/WorldModel.h"

class SceneWorldModel : public WorldModel
{
public:
    void setPlayMode(PlayMode mode) { playMode = mode; }
    void setBallStatus(BallStatus status) { ballStatus = status; }
};

#endif
