extends "res://main.gd"
# bench/peer puts this over the peer's vehicle scene (in its copy of the project): the car plays a
# recorded drive instead of a held pedal. TIMELINE names a file of "pedal steer" lines, one a
# physics frame, as bench_peer records them from our drive scripts; past its end the last line
# holds. COUNT_MOVING=1 prints how many frames the car moved in (kept out of the timed runs, so
# that the count costs the peer nothing it is timed for). Godot 3 calls main.gd's _ready first,
# then this one's.

const MOVING_SPEED = 0.2  # m/s, as bench_peer counts

var timeline_pedal = []
var timeline_steer = []
var count_moving = false
var moving = 0

func _ready():
	count_moving = env_or("COUNT_MOVING", "0") == "1"
	var path = env_or("TIMELINE", "")
	if path == "":
		return
	var f = File.new()
	if f.open(path, File.READ) != OK:
		printerr("peer_drive: cannot read ", path)
		get_tree().quit(1)
		return
	while not f.eof_reached():
		var fields = f.get_line().split(" ", false)
		if fields.size() == 2:
			timeline_pedal.append(float(fields[0]))
			timeline_steer.append(float(fields[1]))
	f.close()

# Godot 3 calls this before main.gd's own _physics_process, which counts the frame and hands
# `pedal` and `steer` to the car: here `count` is still the frames already stepped.
func _physics_process(_delta):
	if timeline_pedal.size() > 0:
		var i = min(count, timeline_pedal.size() - 1)
		pedal = timeline_pedal[i]
		steer = timeline_steer[i]
	if count_moving and count > 0:
		note_moving()

# The last step's speed, seen as the scene quits.
func _exit_tree():
	if count_moving and count > 0:
		note_moving()
		print("moving ", moving, " of ", count, " frames")

func note_moving():
	if vehicles.size() > 0 and vehicles[0].linear_velocity.length() > MOVING_SPEED:
		moving += 1
