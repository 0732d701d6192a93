#pragma once
// Result codes of the host's user-input and entity-name functions, and the value codes of
// result buffers that are not drawing group codes.

inline constexpr int RTNONE = 5000;   // no result (an empty input where one is allowed)
inline constexpr int RTREAL = 5001;
inline constexpr int RTPOINT = 5002;  // a 2D point
inline constexpr int RTSHORT = 5003;
inline constexpr int RTANG = 5004;
inline constexpr int RTSTR = 5005;
inline constexpr int RTENAME = 5006;
inline constexpr int RTPICKS = 5007;
inline constexpr int RTORINT = 5008;
inline constexpr int RT3DPOINT = 5009;
inline constexpr int RTLONG = 5010;
inline constexpr int RTNORM = 5100;   // the request succeeded

inline constexpr int RTERROR = -5001;  // the request failed
inline constexpr int RTCAN = -5002;    // the user cancelled
inline constexpr int RTREJ = -5003;    // the request was rejected as invalid
inline constexpr int RTFAIL = -5004;   // the link to the host failed
inline constexpr int RTKWORD = -5005;  // the user entered a keyword

// Control bits of acedInitGet.
inline constexpr int RSG_NONULL = 1;  // an empty input is not accepted
inline constexpr int RSG_NOZERO = 2;
inline constexpr int RSG_NONEG = 4;
inline constexpr int RSG_NOLIM = 8;
inline constexpr int RSG_GETZ = 16;
inline constexpr int RSG_DASH = 32;
inline constexpr int RSG_2D = 64;
inline constexpr int RSG_OTHER = 128;
