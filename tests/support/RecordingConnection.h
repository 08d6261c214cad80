#ifndef TESTS_SUPPORT_RECORDINGCONNECTION_H
#define TESTS_SUPPORT_RECORDINGCONNECTION_H

#include <string>
#include <vector>

#include "protocol/VirtualConnection.h"

// The offline connection that also keeps every datagram the program sends.
class RecordingConnection : public VirtualConnection
{
public:
    using VirtualConnection::send;
    void send(const std::string& text) override { sent.push_back(text); }

    std::vector<std::string> sent;
};

#endif
