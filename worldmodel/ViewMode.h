#ifndef WORLDMODEL_VIEWMODE_H
#define WORLDMODEL_VIEWMODE_H

// Width of the agent's view cone, as the server's view mode names it.
enum ViewModeWidth : int
{
    VMW_NARROW = 0,
    VMW_NORMAL = 1,
    VMW_WIDE = 2
};

// Quality of the agent's visual information.
enum ViewModeQuality : int
{
    VMQ_LOW = 0,
    VMQ_HIGH = 1
};

#endif
