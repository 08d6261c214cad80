#ifndef WORLDMODEL_SIDE_H
#define WORLDMODEL_SIDE_H

// The half of the field our team starts on, as the server's init reply names it.
enum Side : int
{
    SIDE_LEFT = 0,  // "l"
    SIDE_RIGHT = 1  // "r"
};

#endif
