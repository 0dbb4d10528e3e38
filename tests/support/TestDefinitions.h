#pragma once
// A plausible envelope definition: a COM-10 envelope, return address a
// quarter inch in, mailing address at 4 by 2 inches.
#include "definitions/Envelopes.h"

inline EnvelopeDefinition TestDefinition(const QString& name = "COM-10", const QString& printer = "HP",
                                         float width = 9.5f) {
    EnvelopeDefinition d;
    d.Name = name;
    d.Printer = printer;
    d.EnvWidth = width;
    d.EnvHeight = 4.125f;
    d.RetX = 0.25f;
    d.RetY = 0.25f;
    d.MailX = 4.0f;
    d.MailY = 2.0f;
    return d;
}
