/* CLAP 1.2.0 events and the event queues of a process call. */
#pragma once

#include "ClapCore.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every event starts with this header. space_id and type together say which struct follows, and
   size lets a reader skip events it does not know. */
typedef struct clap_event_header {
    uint32_t size;     /* of the whole event, header included */
    uint32_t time;     /* sample offset inside the block */
    uint16_t space_id;
    uint16_t type;
    uint32_t flags;
} clap_event_header_t;

/* The type values in the enum below belong to this space only. */
#define CLAP_CORE_EVENT_SPACE_ID 0

/* These are bits that may be ORed together in header.flags. */
enum clap_event_flags {
    CLAP_EVENT_IS_LIVE = 1 << 0,
    CLAP_EVENT_DONT_RECORD = 1 << 1,
};

enum {
    CLAP_EVENT_NOTE_ON = 0,
    CLAP_EVENT_NOTE_OFF = 1,
    CLAP_EVENT_NOTE_CHOKE = 2,
    CLAP_EVENT_NOTE_END = 3,
    CLAP_EVENT_NOTE_EXPRESSION = 4,
    CLAP_EVENT_PARAM_VALUE = 5,
    CLAP_EVENT_PARAM_MOD = 6,
    CLAP_EVENT_PARAM_GESTURE_BEGIN = 7,
    CLAP_EVENT_PARAM_GESTURE_END = 8,
    CLAP_EVENT_TRANSPORT = 9,
    CLAP_EVENT_MIDI = 10,
    CLAP_EVENT_MIDI_SYSEX = 11,
    CLAP_EVENT_MIDI2 = 12,
};

/* Note on, off, choke and end. -1 in note_id, port_index, channel or key is a wildcard. */
typedef struct clap_event_note {
    clap_event_header_t header;
    int32_t note_id;
    int16_t port_index;
    int16_t channel; /* 0..15 */
    int16_t key;     /* 0..127 */
    double velocity; /* 0..1 */
} clap_event_note_t;

enum {
    CLAP_NOTE_EXPRESSION_VOLUME = 0,
    CLAP_NOTE_EXPRESSION_PAN = 1,
    /* Unlike the other expressions, this value is an absolute tuning in semitones rather than a
       normalized value. */
    CLAP_NOTE_EXPRESSION_TUNING = 2, /* semitones, -120..120, absolute */
    CLAP_NOTE_EXPRESSION_VIBRATO = 3,
    CLAP_NOTE_EXPRESSION_EXPRESSION = 4,
    CLAP_NOTE_EXPRESSION_BRIGHTNESS = 5,
    CLAP_NOTE_EXPRESSION_PRESSURE = 6,
};
typedef int32_t clap_note_expression;

typedef struct clap_event_note_expression {
    clap_event_header_t header;
    clap_note_expression expression_id;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_note_expression_t;

/* A parameter change that may target one note, port, channel or key, or all of them through the -1
   wildcards. */
typedef struct clap_event_param_value {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double value;
} clap_event_param_value_t;

/* amount is added on top of the parameter's value rather than replacing it. */
typedef struct clap_event_param_mod {
    clap_event_header_t header;
    clap_id param_id;
    void* cookie;
    int32_t note_id;
    int16_t port_index;
    int16_t channel;
    int16_t key;
    double amount;
} clap_event_param_mod_t;

typedef struct clap_event_param_gesture {
    clap_event_header_t header;
    clap_id param_id;
} clap_event_param_gesture_t;

/* HAS_* bits say which fields of the transport event hold data; IS_* bits describe the transport's
   state. */
enum clap_transport_flags {
    CLAP_TRANSPORT_HAS_TEMPO = 1 << 0,
    CLAP_TRANSPORT_HAS_BEATS_TIMELINE = 1 << 1,
    CLAP_TRANSPORT_HAS_SECONDS_TIMELINE = 1 << 2,
    CLAP_TRANSPORT_HAS_TIME_SIGNATURE = 1 << 3,
    CLAP_TRANSPORT_IS_PLAYING = 1 << 4,
    CLAP_TRANSPORT_IS_RECORDING = 1 << 5,
    CLAP_TRANSPORT_IS_LOOP_ACTIVE = 1 << 6,
    CLAP_TRANSPORT_IS_WITHIN_PRE_ROLL = 1 << 7,
};

typedef struct clap_event_transport {
    clap_event_header_t header;
    uint32_t flags;
    /* Beat positions use the fixed-point clap_beattime, so bar 3 starting at beat 8 reads 8 *
       2^31. */
    clap_beattime song_pos_beats;
    clap_sectime song_pos_seconds;
    double tempo;     /* beats per minute */
    /* Tempo changes by this much on each sample after this event's time, until the next transport
       event arrives. */
    double tempo_inc; /* per sample, until the next transport event */
    clap_beattime loop_start_beats;
    clap_beattime loop_end_beats;
    clap_sectime loop_start_seconds;
    clap_sectime loop_end_seconds;
    clap_beattime bar_start;
    int32_t bar_number; /* 0 is the first bar */
    uint16_t tsig_num;
    uint16_t tsig_denom;
} clap_event_transport_t;

typedef struct clap_event_midi {
    clap_event_header_t header;
    uint16_t port_index;
    /* These are the three bytes of one MIDI 1 channel message. */
    uint8_t data[3];
} clap_event_midi_t;

typedef struct clap_event_midi_sysex {
    clap_event_header_t header;
    uint16_t port_index;
    /* This points at size bytes owned by whoever sent the event. */
    const uint8_t* buffer;
    uint32_t size;
} clap_event_midi_sysex_t;

typedef struct clap_event_midi2 {
    clap_event_header_t header;
    uint16_t port_index;
    uint32_t data[4];
} clap_event_midi2_t;

/* Input events arrive sorted by time. */
typedef struct clap_input_events {
    /* ctx belongs to the list's owner; size and get read the events by index. */
    void* ctx;
    uint32_t (CLAP_ABI* size) (const struct clap_input_events* list);
    const clap_event_header_t* (CLAP_ABI* get) (const struct clap_input_events* list, uint32_t index);
} clap_input_events_t;

/* Output events must be pushed sorted by time; false means the host dropped the event. */
typedef struct clap_output_events {
    /* ctx lets try_push find its own object, as ClapEventOutbox does through its proxy queue. */
    void* ctx;
    bool (CLAP_ABI* try_push) (const struct clap_output_events* list, const clap_event_header_t* event);
} clap_output_events_t;

#ifdef __cplusplus
}

/* The header places size at 0, time at 4, space_id at 8, type at 10 and flags at 12. For a note,
   the fields after the 16-byte header end at 26, which pads to 32 for the double velocity and
   gives 40 bytes in all. */
static_assert (sizeof (clap_event_header_t) == 16 && offsetof (clap_event_header_t, type) == 10);
static_assert (sizeof (clap_event_note_t) == 40 && offsetof (clap_event_note_t, key) == 24
               && offsetof (clap_event_note_t, velocity) == 32);
static_assert (sizeof (clap_event_note_expression_t) == 40 && offsetof (clap_event_note_expression_t, key) == 28
               && offsetof (clap_event_note_expression_t, value) == 32);
static_assert (sizeof (clap_event_param_value_t) == 56 && offsetof (clap_event_param_value_t, value) == 48);
static_assert (sizeof (clap_event_param_mod_t) == 56);
static_assert (sizeof (clap_event_param_gesture_t) == 20);
/* flags sits at 16 and is padded to 24 for the 8-byte song positions at 24 and 32, so tempo falls
   at 40. */
static_assert (sizeof (clap_event_transport_t) == 104 && offsetof (clap_event_transport_t, tempo) == 40
               && offsetof (clap_event_transport_t, bar_number) == 96);
/* port_index occupies bytes 16 and 17, so data starts at 18 and the struct pads to 24. */
static_assert (sizeof (clap_event_midi_t) == 24 && offsetof (clap_event_midi_t, data) == 18);
static_assert (sizeof (clap_event_midi_sysex_t) == 40);
/* port_index is padded to 20 for the four 32-bit words, giving 36 bytes with no tail padding. */
static_assert (sizeof (clap_event_midi2_t) == 36);
static_assert (sizeof (clap_input_events_t) == 24 && sizeof (clap_output_events_t) == 16);
#endif
