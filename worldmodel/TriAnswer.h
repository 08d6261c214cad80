#ifndef WORLDMODEL_TRIANSWER_H
#define WORLDMODEL_TRIANSWER_H

// A yes/no answer that may also be unknown (the body's collision status).
enum TriAnswer : int
{
    TA_YES = 0,
    TA_NO = 1,
    TA_UNKNOWN = 2
};

#endif
