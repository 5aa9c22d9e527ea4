<?xml version="1.0"?>
<root progname="oRIX" modulename="" version="16.00">
	<input>
		<oRIX isEmpty="1" _t="i" />
	</input>
</root>
